// The result box's keys and input methods, answered as a text box answers
// them: the cursor moves and selects, Ctrl+A and Ctrl+C, and every key that
// edits goes to the editor that takes over (ResultView::editor).
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "ui/LineLayouts.h"
#include "ui/LineWords.h"
#include "ui/ResultView.h"

namespace velvarin::ui {

namespace {

using Key = QKeySequence::StandardKey;

struct Navigation {
    Key key;
    CursorMove move;
    bool select;
};

constexpr Navigation kNavigation[] = {
    {QKeySequence::MoveToNextChar, CursorMove::NextCharacter, false},
    {QKeySequence::MoveToPreviousChar, CursorMove::PreviousCharacter, false},
    {QKeySequence::SelectNextChar, CursorMove::NextCharacter, true},
    {QKeySequence::SelectPreviousChar, CursorMove::PreviousCharacter, true},
    {QKeySequence::MoveToNextWord, CursorMove::NextWord, false},
    {QKeySequence::MoveToPreviousWord, CursorMove::PreviousWord, false},
    {QKeySequence::SelectNextWord, CursorMove::NextWord, true},
    {QKeySequence::SelectPreviousWord, CursorMove::PreviousWord, true},
    {QKeySequence::MoveToStartOfLine, CursorMove::LineStart, false},
    {QKeySequence::MoveToEndOfLine, CursorMove::LineEnd, false},
    {QKeySequence::SelectStartOfLine, CursorMove::LineStart, true},
    {QKeySequence::SelectEndOfLine, CursorMove::LineEnd, true},
    {QKeySequence::MoveToStartOfBlock, CursorMove::LineStart, false},
    {QKeySequence::MoveToEndOfBlock, CursorMove::LineEnd, false},
    {QKeySequence::SelectStartOfBlock, CursorMove::LineStart, true},
    {QKeySequence::SelectEndOfBlock, CursorMove::LineEnd, true},
    {QKeySequence::MoveToNextLine, CursorMove::NextLine, false},
    {QKeySequence::MoveToPreviousLine, CursorMove::PreviousLine, false},
    {QKeySequence::SelectNextLine, CursorMove::NextLine, true},
    {QKeySequence::SelectPreviousLine, CursorMove::PreviousLine, true},
    {QKeySequence::MoveToNextPage, CursorMove::NextPage, false},
    {QKeySequence::MoveToPreviousPage, CursorMove::PreviousPage, false},
    {QKeySequence::SelectNextPage, CursorMove::NextPage, true},
    {QKeySequence::SelectPreviousPage, CursorMove::PreviousPage, true},
    {QKeySequence::MoveToStartOfDocument, CursorMove::DocumentStart, false},
    {QKeySequence::MoveToEndOfDocument, CursorMove::DocumentEnd, false},
    {QKeySequence::SelectStartOfDocument, CursorMove::DocumentStart, true},
    {QKeySequence::SelectEndOfDocument, CursorMove::DocumentEnd, true},
};

// Keys that change the text.
constexpr Key kEdits[] = {QKeySequence::Paste,
                          QKeySequence::Cut,
                          QKeySequence::Delete,
                          QKeySequence::Backspace,
                          QKeySequence::DeleteEndOfWord,
                          QKeySequence::DeleteStartOfWord,
                          QKeySequence::DeleteEndOfLine,
                          QKeySequence::DeleteCompleteLine,
                          QKeySequence::InsertParagraphSeparator,
                          QKeySequence::InsertLineSeparator};

// Keys a text box keeps for itself, before any shortcut of the window.
constexpr Key kOwnKeys[] = {QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo};

template <std::size_t N>
bool MatchesAny(QKeyEvent* event, const Key (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys), [event](Key key) { return event->matches(key); });
}

bool IsTypedText(const QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

const Navigation* NavigationOf(QKeyEvent* event) {
    for (const Navigation& navigation : kNavigation) {
        if (event->matches(navigation.key)) return &navigation;
    }
    return nullptr;
}

}  // namespace

// ---- Keys ----

bool ResultView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && !isEditing()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (NavigationOf(key) || IsTypedText(key) || MatchesAny(key, kEdits) || MatchesAny(key, kOwnKeys)) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void ResultView::keyPressEvent(QKeyEvent* event) {
    if (isEditing()) return event->ignore();  // the editor left it
    event->accept();
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        CopyTo(QClipboard::Selection);
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (const Navigation* navigation = NavigationOf(event)) {
        MoveByKey(navigation->move, navigation->select);
    } else if (owner_ && event->matches(QKeySequence::Undo)) {
        owner_->Undo();
    } else if (owner_ && event->matches(QKeySequence::Redo)) {
        owner_->Redo();
    } else if (owner_ && event->matches(QKeySequence::Paste) &&
               owner_->TakePaste(QGuiApplication::clipboard()->mimeData())) {
        // taken as it is
    } else if (WouldEdit(event)) {
        QCoreApplication::sendEvent(editor(), event);
    } else if (!MatchesAny(event, kEdits) && !MatchesAny(event, kOwnKeys)) {
        event->ignore();  // Escape, and keys the box has no use for, go on to the window
    }
}

bool ResultView::WouldEdit(QKeyEvent* event) const {
    if (IsTypedText(event) || event->matches(QKeySequence::InsertParagraphSeparator) ||
        event->matches(QKeySequence::InsertLineSeparator)) {
        return true;
    }
    if (event->matches(QKeySequence::Paste)) return HoldsText(QGuiApplication::clipboard()->mimeData());
    if (hasSelection()) return MatchesAny(event, kEdits);
    const bool forward = event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
                         event->matches(QKeySequence::DeleteEndOfLine);
    const bool backward = event->matches(QKeySequence::Backspace) || event->matches(QKeySequence::DeleteStartOfWord);
    return (forward && position_ < lines_.Size()) || (backward && position_ > 0) ||
           (event->matches(QKeySequence::DeleteCompleteLine) && lines_.Size() > 0);
}

void ResultView::MoveByKey(CursorMove move, bool select) {
    switch (move) {
        case CursorMove::NextLine:
            return MoveVertically(1, select);
        case CursorMove::PreviousLine:
            return MoveVertically(-1, select);
        case CursorMove::NextPage:
            return PageUpDown(true, select);
        case CursorMove::PreviousPage:
            return PageUpDown(false, select);
        default:
            // Up and Down start again from wherever this key leaves the
            // cursor, even where it could not move.
            preferredX_ = -1;
            // A key that moves by a character, without Shift, goes to the
            // selection's edge first.
            if (!select && hasSelection() && move == CursorMove::NextCharacter) {
                MoveCursor(selectionEnd(), false);
            } else if (!select && hasSelection() && move == CursorMove::PreviousCharacter) {
                MoveCursor(selectionStart(), false);
            } else {
                MoveCursor(Target(move, position_), select);
            }
            ensureVisible(position_);
            if (select) CopyTo(QClipboard::Selection);
    }
}

qsizetype ResultView::Target(CursorMove move, qsizetype from) const {
    const qsizetype line = lines_.LineOf(from);
    const qsizetype start = lines_.LineStart(line);
    const qsizetype column = from - start;
    const QString text = lines_.Line(line);
    const bool atStart = column == 0;
    const bool atEnd = column == text.size();
    const bool firstLine = line == 0;
    const bool lastLine = line + 1 == lines_.LineCount();
    switch (move) {
        case CursorMove::NextCharacter:
            if (atEnd) return lastLine ? from : lines_.LineStart(line + 1);
            return start + MovedWithinLine(text, column, QTextCursor::Right);
        case CursorMove::PreviousCharacter:
            if (atStart) return firstLine ? from : lines_.LineEnd(line - 1);
            return start + MovedWithinLine(text, column, QTextCursor::Left);
        case CursorMove::NextWord:
            if (atEnd) return lastLine ? from : lines_.LineStart(line + 1);
            return start + MovedWithinLine(text, column, QTextCursor::WordRight);
        case CursorMove::PreviousWord:
            if (atStart) return firstLine ? from : lines_.LineEnd(line - 1);
            return start + MovedWithinLine(text, column, QTextCursor::WordLeft);
        case CursorMove::LineStart:
            return start;
        case CursorMove::LineEnd:
            return lines_.LineEnd(line);
        case CursorMove::DocumentStart:
            return 0;
        case CursorMove::DocumentEnd:
            return lines_.Size();
        default:
            return from;
    }
}

// Up and Down keep the cursor near the x it had before the first of them;
// Shift with them reaches the text's start and end from its first and last
// lines.
void ResultView::MoveVertically(qsizetype lines, bool select) {
    const qsizetype line = lines_.LineOf(position_);
    const qsizetype target = line + lines;
    if (target < 0 || target >= lines_.LineCount()) {
        if (select) MoveByKey(target < 0 ? CursorMove::DocumentStart : CursorMove::DocumentEnd, true);
        return;
    }
    const qreal x = preferredX_ >= 0 ? preferredX_ : layouts_->XOf(line, position_ - lines_.LineStart(line));
    MoveCursor(lines_.LineStart(target) + layouts_->ColumnAt(target, x), select);
    preferredX_ = x;
    ensureVisible(position_);
    if (select) CopyTo(QClipboard::Selection);
}

// Page Down shows as the first line the first one that did not show whole,
// Page Up the page before; the cursor keeps its height in the box, and keeps
// it over several presses. Where the text's end or start already shows, the
// cursor goes to its last or first line.
void ResultView::PageUpDown(bool down, bool select) {
    ensureVisible(position_);
    const qreal cursorY = pageCursorY_ >= 0 ? pageCursorY_ : LineTop(lines_.LineOf(position_));
    const qreal x = preferredX_ >= 0 ? preferredX_
                                     : layouts_->XOf(lines_.LineOf(position_),
                                                     position_ - lines_.LineStart(lines_.LineOf(position_)));
    QScrollBar* vertical = verticalScrollBar();
    const qreal height = viewport()->height();
    const qsizetype lastLine = lines_.LineCount() - 1;
    // The lines that show whole, the last with the margin below it.
    qsizetype whole = 0;
    for (qsizetype line = vertical->value(); line <= lastLine; ++line, ++whole) {
        if (LineTop(line) + LineHeight() + (line == lastLine ? Margin() : 0) > height) break;
    }
    qsizetype line = lines_.LineOf(position_);
    if (down) {
        const bool lastShows = vertical->value() + whole > lastLine;
        if (!lastShows) vertical->setValue(static_cast<int>(vertical->value() + whole));
        const qreal stopAt = lastShows ? height : cursorY;
        while (line < lastLine && LineTop(line) < stopAt) ++line;
    } else {
        // Already at the top, the cursor goes to the first line.
        const qreal stopAt = vertical->value() == 0 ? 0 : cursorY;
        const auto page = static_cast<qsizetype>(std::floor(height / LineHeight()));
        vertical->setValue(static_cast<int>(std::max<qsizetype>(0, vertical->value() - page)));
        while (line > 0 && LineTop(line) > stopAt) --line;
    }
    // A cursor that cannot go further stays, and so does its selection.
    // A cursor that cannot go further stays, and so does its selection.
    if (line != lines_.LineOf(position_)) MoveCursor(lines_.LineStart(line) + layouts_->ColumnAt(line, x), select);
    preferredX_ = x;
    pageCursorY_ = cursorY;
    ensureVisible(position_);
    if (select) CopyTo(QClipboard::Selection);
}

// ---- Input methods ----

void ResultView::inputMethodEvent(QInputMethodEvent* event) {
    if (isEditing() || (event->commitString().isEmpty() && event->preeditString().isEmpty())) return event->ignore();
    QCoreApplication::sendEvent(editor(), event);
}

QVariant ResultView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const qsizetype line = lines_.LineOf(position_);
    const qsizetype start = lines_.LineStart(line);
    switch (query) {
        case Qt::ImEnabled:
            return true;
        case Qt::ImHints:
            return int(inputMethodHints());
        case Qt::ImCursorRectangle:
            return CaretRect(position_);
        case Qt::ImFont:
            return font();
        case Qt::ImCursorPosition:
            return static_cast<int>(position_ - start);
        case Qt::ImAnchorPosition:
            return static_cast<int>(std::clamp(anchor_ - start, qsizetype{0}, lines_.Line(line).size()));
        case Qt::ImSurroundingText: {
            const QString text = lines_.Line(line);
            return QString(text.constData(), text.size());  // a copy of its own, which may outlive the text
        }
        case Qt::ImCurrentSelection:
            return selectedText();
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

}  // namespace velvarin::ui
