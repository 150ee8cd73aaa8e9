// The window's two text boxes: plain multi-line text editors that also take
// a text file, dropped on them or chosen with "Abrir archivo…" (Ctrl+O) in
// their context menu. What is done with the file is the window's business.
#pragma once

#include <QPlainTextEdit>

class QAction;
class QMimeData;

namespace velvarin::ui {

// The local files a drag carries, in the order given; none for a drag of text.
QStringList DraggedFiles(const QMimeData* data);

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent);

    // "Abrir archivo…", Ctrl+O while the box has the focus.
    QAction* openFileAction() const { return openFile_; }

signals:
    void openFileRequested();
    // Local files dropped on the box, in the order given.
    void filesDropped(const QStringList& paths);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* openFile_;
};

}  // namespace velvarin::ui
