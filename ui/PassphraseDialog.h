// "Generar contraseña": a new passphrase for the chosen format, shown large
// in a field that can be selected but not edited, with "Otra" (another one),
// "Copiar" (to the clipboard, marked secret) and "Usar" (it becomes the key
// and the dialog closes), and the warning that a lost passphrase cannot be
// recovered. Escape closes it and leaves the key as it was.
#pragma once

#include <QDialog>

#include "frontend/Format.h"
#include "platform/Secret.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velvarin::ui {

class PassphraseDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PassphraseDialog(frontend::Format format, QWidget* parent = nullptr);

    // The passphrase shown, once the user has chosen "Usar".
    SecretBytes TakePassphrase() { return std::move(passphrase_); }

    QLabel* lblFormato;
    QLineEdit* txtContrasena;
    QLabel* lblAviso;
    QPushButton* bOtra;
    QPushButton* bCopiar;
    QPushButton* bUsar;

private:
    void ShowNewPassphrase();

    frontend::Format format_;
    SecretBytes passphrase_;
};

}  // namespace velvarin::ui
