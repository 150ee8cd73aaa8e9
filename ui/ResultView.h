// The result box: a text box that shows a long text at the cost of copying it.
//
// A text box builds an object for every line of its text; this box keeps the
// text in one string with the offsets of its lines (TextLines) and lays out
// only the lines that show. It looks and answers as the window's other text
// box does: the same font, frame, margins and scroll bars, selection with the
// mouse and the keyboard, the context menu, drops of files, Tab to leave it,
// and the same text to screen readers (ResultViewAccessible).
//
// The box stays editable: the first edit (a typed key, a paste, a drop of
// text, a cut) hands its text, cursor and scroll position to an ordinary text
// editor laid over it, which keeps the text until the next setPlainText.
#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <algorithm>
#include <memory>

#include "ui/TextLines.h"

class QAction;
class QMenu;
class QMimeData;

namespace velvarin::ui {

class LineLayouts;

// Where the keys move the result box's cursor.
enum class CursorMove {
    NextCharacter,
    PreviousCharacter,
    NextWord,
    PreviousWord,
    LineStart,
    LineEnd,
    NextLine,
    PreviousLine,
    NextPage,
    PreviousPage,
    DocumentStart,
    DocumentEnd,
};

class ResultView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A box that shows its text in this view for a while (the input box,
    // a long text): it takes the text at the first edit, in place of an
    // editor of the view's own, and answers undo, redo and pastes.
    class Owner {
    public:
        virtual ~Owner() = default;
        // Takes the view's text, cursor and scroll position, and gives the
        // editor that holds them now.
        virtual QPlainTextEdit* TakeText() = 0;
        // A paste of `data` over the view's selection: true where it was
        // taken so, without the text handed over first.
        virtual bool TakePaste(const QMimeData* data) = 0;
        virtual bool CanUndo() const = 0;
        virtual bool CanRedo() const = 0;
        virtual void Undo() = 0;
        virtual void Redo() = 0;
    };

    explicit ResultView(QWidget* parent = nullptr);
    ~ResultView() override;

    void setOwner(Owner* owner) { owner_ = owner; }

    // The text, as a text box takes and gives it: lines separated by LF
    // (CR LF, a lone CR and the Unicode separators become LF), every other
    // character as it stands. Setting it puts the cursor at the start and
    // scrolls to the top left.
    void setPlainText(const QString& text);
    QString toPlainText() const;
    // The same for a text held as bytes or characters (HeldText): shown as
    // it is held, neither converted nor copied.
    void setHeldText(HeldText text);
    HeldText heldText() const;
    // The number of characters.
    qsizetype characterCount() const;
    void clear() { setPlainText(QString()); }
    // The number of lines, one for an empty text.
    qsizetype blockCount() const;

    // The cursor and the selection, as offsets into toPlainText(): the
    // selection runs from the anchor to the cursor.
    qsizetype cursorPosition() const;
    qsizetype anchor() const;
    qsizetype selectionStart() const { return std::min(anchor(), cursorPosition()); }
    qsizetype selectionEnd() const { return std::max(anchor(), cursorPosition()); }
    bool hasSelection() const { return anchor() != cursorPosition(); }
    QString selectedText() const;
    // Selects from `anchor` to `position` (both clamped to the text) and
    // puts the cursor at `position`.
    void setSelection(qsizetype anchor, qsizetype position);
    void selectAll();
    // The selection to the clipboard as plain text.
    void copy() const;

    // Edits are taken, by the editor that takes over (see above).
    bool isReadOnly() const { return false; }
    // Tab and Shift+Tab move the focus on; a tab character is never typed.
    bool tabChangesFocus() const { return true; }
    // True once an edit has handed the text to the editor.
    bool isEditing() const { return editor_ != nullptr; }
    // The editor that holds the text, made now if there is none yet (the
    // owner's, where the view has one).
    QPlainTextEdit* editor();

    // "Abrir archivo…", Ctrl+O while the box has the focus.
    QAction* openFileAction() const { return openFile_; }

    // For assistive technology: where a character stands on the screen, and
    // which character stands at a point of the screen (-1 for none).
    QRect characterRect(qsizetype offset) const;
    qsizetype offsetAt(QPoint globalPoint) const;
    void ensureVisible(qsizetype offset);

signals:
    void textChanged();
    void selectionChanged();
    void cursorPositionChanged();
    void openFileRequested();
    // Local files dropped on the box, in the order given.
    void filesDropped(const QStringList& paths);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The box's geometry, in viewport pixels.
    qreal Margin() const;
    qreal LineHeight() const;
    qreal LineTop(qsizetype line) const;
    qsizetype LineAtY(qreal y) const;
    qsizetype OffsetAtPoint(QPointF point) const;
    QRect CaretRect(qsizetype offset) const;
    int LinesThatFit() const;
    void UpdateScrollBars();
    void Relayout();

    // The cursor moves to `position`; with `keepAnchor` the selection grows.
    void MoveCursor(qsizetype position, bool keepAnchor);
    void MoveByKey(CursorMove move, bool select);
    qsizetype Target(CursorMove move, qsizetype from) const;
    void MoveVertically(qsizetype lines, bool select);
    void PageUpDown(bool down, bool select);
    // A key that changes the text, when it would change something now.
    bool WouldEdit(QKeyEvent* event) const;
    void ExtendMouseSelection(QPoint point);
    void ExtendByWords(qsizetype offset, qreal x);
    void ExtendByLines(qsizetype offset);
    void SetCursor(qsizetype anchor, qsizetype position);
    void ShowCaret(bool on);
    void CopyTo(int mode) const;
    QMenu* MakeContextMenu();
    void DropEditor();
    // A drag or the clipboard holds some text to put in.
    static bool HoldsText(const QMimeData* data);
    void AnnounceTextChange(qsizetype oldSize);

    TextLines lines_;
    std::unique_ptr<LineLayouts> layouts_;

    qsizetype anchor_ = 0;
    qsizetype position_ = 0;
    qreal preferredX_ = -1;  // Up and Down keep the cursor near this x; -1: take it from the cursor
    bool caretOn_ = false;
    QBasicTimer caretBlink_;

    // Mouse selection, as a text box makes it: after a double click Shift
    // with a click and drags go word by word, after a triple click line by
    // line, until a plain click.
    struct Range {
        qsizetype anchor = 0;
        qsizetype position = 0;
        bool Empty() const { return anchor == position; }
    };
    Range doubleClickWord_;
    Range tripleClickLine_;
    bool mousePressed_ = false;
    bool mayStartDrag_ = false;  // pressed in the selection: a drag, or on release a click
    QPoint pressPoint_;
    QBasicTimer tripleClick_;
    QPoint doubleClickPoint_;
    QBasicTimer autoScroll_;
    qsizetype dropOffset_ = -1;  // where a dragged text would go

    qreal pageCursorY_ = -1;  // PgUp and PgDn keep the cursor at this height

    QAction* openFile_;
    QPointer<QPlainTextEdit> editor_;
    Owner* owner_ = nullptr;
};

}  // namespace velvarin::ui
