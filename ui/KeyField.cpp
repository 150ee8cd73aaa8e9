/*
 * Builds the key field's Ctrl+G action and adds it after the standard entries of each context
 * menu.
 */
#include "ui/KeyField.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace velvarin::ui {

KeyField::KeyField(QWidget* parent)
    : QLineEdit(parent), generate_(new QAction(QStringLiteral("Generar contraseña…"), this)) {
    generate_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    // Ctrl+G fires only while this field has the focus.
    generate_->setShortcutContext(Qt::WidgetShortcut);
    addAction(generate_);
    connect(generate_, &QAction::triggered, this, &KeyField::generateRequested);
}

void KeyField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    // popup returns at once, so the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(generate_);
    menu->popup(event->globalPos());
}

}  // namespace velvarin::ui
