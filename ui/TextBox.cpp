/*
 * Lets a plain text editor take files. An "Abrir archivo…" action, on Ctrl+O and in the context
 * menu, emits openFileRequested. A drag that carries local files is accepted whole and emits
 * filesDropped, while any other drag goes to QPlainTextEdit.
 */
#include "ui/TextBox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace velvarin::ui {

QStringList DraggedFiles(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        // URLs that are not local files are skipped, so a drag that carries only those counts as
        // carrying no files.
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent), openFile_(new QAction(QStringLiteral("Abrir archivo…"), this)) {
    openFile_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // With WidgetShortcut, Ctrl+O acts only in the box that has the focus, so each of the two
    // boxes gets its own.
    openFile_->setShortcutContext(Qt::WidgetShortcut);
    addAction(openFile_);
    connect(openFile_, &QAction::triggered, this, &TextBox::openFileRequested);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    // The menu is built anew on each request and deletes itself once it is closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    menu->addAction(openFile_);
    menu->popup(event->globalPos());
}

// A drag of files is taken whole; any other (text, from this box or another
// program) is the editor's as before.
void TextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedFiles(event->mimeData()).isEmpty()) return QPlainTextEdit::dragEnterEvent(event);
    event->acceptProposedAction();
}

void TextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (DraggedFiles(event->mimeData()).isEmpty()) return QPlainTextEdit::dragMoveEvent(event);
    event->acceptProposedAction();
}

void TextBox::dropEvent(QDropEvent* event) {
    const QStringList paths = DraggedFiles(event->mimeData());
    if (paths.isEmpty()) return QPlainTextEdit::dropEvent(event);
    event->acceptProposedAction();
    emit filesDropped(paths);
}

}  // namespace velvarin::ui
