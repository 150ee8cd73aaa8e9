// A long read-only text held as it is, with the offsets where its lines
// start and the width of its widest line: what the result box shows,
// without a text document's object for every line.
//
// The text is held as it was given (HeldText): as characters, or as
// Windows-1252 bytes, a line's characters made from its bytes when it is
// drawn. Offsets count characters as a text box does, a line break as one.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "ui/HeldText.h"

namespace velvarin::ui {

class LineWidths;

class TextLines {
public:
    TextLines();

    // Takes `text` as the text boxes take it: CR LF, a lone CR and the
    // Unicode line and paragraph separators each end a line, which holds
    // them as one LF; every other character stays as it is. Characters
    // without those line breaks, and bytes, are shared, not copied. Lines
    // are measured by `widths`.
    void Set(HeldText text, const LineWidths& widths);
    // Measures the lines again, in another font.
    void Remeasure(const LineWidths& widths);

    // The text as it was given.
    const HeldText& Held() const { return held_; }
    // The characters, lines separated by LF (made from the bytes on the
    // first call, then kept).
    const QString& Text() const;
    // The number of characters.
    qsizetype Size() const { return size_; }
    // The width of the widest line, by LineWidths.
    qreal Widest() const { return widest_; }

    // At least one: an empty text is one empty line, and a text that ends in
    // a line break has an empty last line.
    qsizetype LineCount() const { return static_cast<qsizetype>(starts_.size()); }
    qsizetype LineStart(qsizetype line) const { return starts_[static_cast<std::size_t>(line)]; }
    // Where the line's characters end, before its line break.
    qsizetype LineEnd(qsizetype line) const;
    // The line's characters (valid while the text is).
    QString Line(qsizetype line) const;
    // Characters `from` to `to` of one line, counted from its start.
    QString LinePart(qsizetype line, qsizetype from, qsizetype to) const;
    // The line that holds `offset` (0 to Size()).
    qsizetype LineOf(qsizetype offset) const;

private:
    // Indexes and measures held_; false for characters with other line
    // breaks than LF.
    bool Index(const LineWidths& widths);

    HeldText held_;  // characters with LF line breaks only, or bytes
    std::vector<qsizetype> starts_;      // kept from text to text: fresh memory costs
    std::vector<qsizetype> byteStarts_;  // for bytes: where each line's bytes start
    qsizetype size_ = 0;
    qreal widest_ = 0;
    mutable QString characters_;  // Text() of bytes, once asked for
    mutable bool madeCharacters_ = false;
};

}  // namespace velvarin::ui
