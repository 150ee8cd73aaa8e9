// The strength meter beside the key field: a short bar of five cells, as
// many lit as the key is strong, in the verdict's colour, and the verdict in
// words after it. It tells a screen reader the same as its name and
// description, and shows nothing of the key itself.
#pragma once

#include <QColor>
#include <QLabel>

#include "frontend/Format.h"
#include "keys/Strength.h"

namespace velvarin::ui {

class StrengthMeter final : public QLabel {
    Q_OBJECT
public:
    explicit StrengthMeter(QWidget* parent);

    // Shows a key's strength in `format`: beside the bar, "débil: se
    // adivinaría en unas 3 horas"; to a screen reader, the name "Fuerza de la
    // clave: débil" and that sentence with its format as the description.
    void ShowStrength(frontend::Format format, const keys::Strength& strength);

    // Shows `text` alone, with no bar: the build has no estimate.
    void ShowText(const QString& text);

    // The cells lit, 0 to 5.
    int LitCells() const { return lit_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lit_ = 0;
    QColor colour_;
};

}  // namespace velvarin::ui
