// Where characters, words and sentences begin and end within one line, by the
// rules of the toolkit's text cursor, so that the result box moves and
// selects word by word as the other text boxes do.
#pragma once

#include <QStringView>
#include <QTextCursor>
#include <optional>
#include <utility>

namespace velvarin::ui {

using Span = std::pair<qsizetype, qsizetype>;  // [first, second) within the line

// The word that a double click at `column` selects.
Span WordUnderCursor(QStringView line, qsizetype column);

// Where a text cursor at `column` goes by `operation` (Left, Right,
// WordLeft, WordRight: the keys' moves, in the order the characters show),
// staying within the line: at its ends it stays where it is.
qsizetype MovedWithinLine(QStringView line, qsizetype column, QTextCursor::MoveOperation operation);

// From the start of the word at `column` to its end, as a screen reader is
// told a word.
Span WordAt(QStringView line, qsizetype column);

// The word that a drag after a double click reaches at `column`; nothing
// where the text cursor finds no word there.
std::optional<Span> WordReachedAt(QStringView line, qsizetype column);

// The character at `column`, with its combining marks; empty at the end.
Span CharacterAt(QStringView line, qsizetype column);

// The sentence that holds `column`.
Span SentenceAt(QStringView line, qsizetype column);

}  // namespace velvarin::ui
