/*
 * Finds character, word and sentence bounds in one line without handing the whole line to the
 * toolkit. Each function except SentenceAt builds a CursorInLine, a small QTextDocument copied
 * from the line around the column, and lets its QTextCursor move or select by the toolkit's rules.
 * It then turns the cursor's positions back into line columns by adding the window's offset.
 * SentenceAt runs a QTextBoundaryFinder over a wider window instead. A word or sentence longer
 * than its window is cut at the window's edges.
 */
#include "ui/LineWords.h"

#include <QString>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace velvarin::ui {

namespace {

// How far around the column the line is looked at: words and sentences are
// shorter than this, and a line of megabytes costs no more than a short one.
constexpr qsizetype kReach = 512;
// Sentences run far longer than words, so they get eight times the reach: 4096 characters each
// side.
constexpr qsizetype kSentenceReach = 8 * kReach;

// A one-line document holding the part of a line around a column, with a
// cursor at that column.
class CursorInLine {
public:
    // The window is [column - 512, column + 512), clamped to the line. For column 1000 in a
    // 2000-character line, first_ is 488, the document holds columns 488 to 1511 and the cursor
    // sits at 512; for column 100, first_ is 0.
    CursorInLine(QStringView line, qsizetype column)
        : first_(std::max<qsizetype>(0, column - kReach)),
          document_(line.mid(first_, std::min(line.size(), column + kReach) - first_).toString()),
          cursor_(&document_) {
        // QTextCursor counts positions in int; a window of at most 1024 characters always fits.
        cursor_.setPosition(static_cast<int>(column - first_));
    }

    QTextCursor& Cursor() { return cursor_; }
    // Adds the window's offset back, so results are columns of the whole line.
    qsizetype InLine(int position) const { return first_ + position; }
    Span Selected() const { return {InLine(cursor_.selectionStart()), InLine(cursor_.selectionEnd())}; }

private:
    // The declaration order matters: first_ must be set before document_ copies from it, and
    // document_ must exist before cursor_ is built on it.
    qsizetype first_;
    QTextDocument document_;
    QTextCursor cursor_;
};

}  // namespace

qsizetype MovedWithinLine(QStringView line, qsizetype column, QTextCursor::MoveOperation operation) {
    CursorInLine in(line, column);
    // Visual navigation makes Left and Right follow the order the characters show in, not their
    // order in memory, in right-to-left text.
    in.Cursor().setVisualNavigation(true);
    in.Cursor().movePosition(operation);
    return in.InLine(in.Cursor().position());
}

Span WordUnderCursor(QStringView line, qsizetype column) {
    CursorInLine in(line, column);
    in.Cursor().select(QTextCursor::WordUnderCursor);
    return in.Selected();
}

Span WordAt(QStringView line, qsizetype column) {
    CursorInLine in(line, column);
    in.Cursor().movePosition(QTextCursor::StartOfWord);
    // KeepAnchor leaves the anchor at the word's start, so the selection spans the whole word.
    in.Cursor().movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    return in.Selected();
}

std::optional<Span> WordReachedAt(QStringView line, qsizetype column) {
    CursorInLine in(line, column);
    if (!in.Cursor().movePosition(QTextCursor::StartOfWord)) return std::nullopt;
    const qsizetype start = in.InLine(in.Cursor().position());
    if (!in.Cursor().movePosition(QTextCursor::EndOfWord)) return std::nullopt;
    const qsizetype end = in.InLine(in.Cursor().position());
    // A false return from either move, or a start equal to the end, means the cursor found no
    // word.
    if (end == start) return std::nullopt;
    return Span{start, end};
}

Span CharacterAt(QStringView line, qsizetype column) {
    CursorInLine in(line, column);
    // The anchor stays at the column and the position moves one character, so combining marks are
    // included. At the end nothing moves and the span is empty.
    in.Cursor().movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return in.Selected();
}

Span SentenceAt(QStringView line, qsizetype column) {
    const qsizetype first = std::max<qsizetype>(0, column - kSentenceReach);
    const QStringView around = line.mid(first, std::min(line.size(), column + kSentenceReach) - first);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, around.toString());
    const qsizetype at = column - first;
    finder.setPosition(at);
    qsizetype start = at;
    // At a sentence start the column is already the start. Otherwise the previous boundary is
    // used, and the -1 that comes back when there is none becomes 0.
    if (!(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        start = std::max<qsizetype>(0, finder.toPreviousBoundary());
    finder.setPosition(at);
    const qsizetype end = finder.toNextBoundary();
    // An end of -1 means no boundary before the window's end, so the sentence runs to it.
    return {first + start, first + (end >= 0 ? end : around.size())};
}

}  // namespace velvarin::ui
