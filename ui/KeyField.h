// The key field: a masked single-line editor that also offers "Generar
// contraseña…" (Ctrl+G) in its context menu, after the editor's own entries.
// What is done with the request is the window's business.
#pragma once

#include <QLineEdit>

class QAction;

namespace velvarin::ui {

class KeyField final : public QLineEdit {
    Q_OBJECT
public:
    explicit KeyField(QWidget* parent);

    // "Generar contraseña…", Ctrl+G while the field has the focus.
    QAction* generateAction() const { return generate_; }

signals:
    void generateRequested();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QAction* generate_;
};

}  // namespace velvarin::ui
