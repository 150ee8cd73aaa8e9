/*
 * Set stores the text and has Index fill the line starts through LineWidths. Characters with other
 * line breaks fail that first pass, are converted to LF once, and are indexed again. Line queries
 * read starts_, plus byteStarts_ for bytes, and build characters only when asked.
 */
#include "ui/TextLines.h"

#include <algorithm>

#include "ui/BoxText.h"
#include "ui/LineWidths.h"

namespace velvarin::ui {


TextLines::TextLines() : starts_{0} {}

void TextLines::Set(HeldText text, const LineWidths& widths) {
    held_ = std::move(text);
    characters_.clear();
    madeCharacters_ = false;
    if (!Index(widths)) {
        // Only LF breaks remain after the conversion, so the second result is not checked.
        held_ = HeldText(WithLfLineBreaks(held_.Characters()));
        Index(widths);
    }
}

void TextLines::Remeasure(const LineWidths& widths) { Index(widths); }

bool TextLines::Index(const LineWidths& widths) {
    if (held_.IsWindows1252()) {
        widths.IndexAndMeasure(held_.Windows1252(), starts_, byteStarts_, size_, widest_);
        return true;
    }
    byteStarts_.clear();
    size_ = held_.Characters().size();
    return widths.IndexAndMeasure(held_.Characters(), starts_, widest_);
}

const QString& TextLines::Text() const {
    if (!held_.IsWindows1252()) return held_.Characters();
    if (!madeCharacters_) {
        characters_ = held_.ToCharacters();
        madeCharacters_ = true;
    }
    return characters_;
}

qsizetype TextLines::LineEnd(qsizetype line) const {
    return line + 1 < LineCount() ? LineStart(line + 1) - 1 : size_;
}

QString TextLines::Line(qsizetype line) const { return LinePart(line, 0, LineEnd(line) - LineStart(line)); }

QString TextLines::LinePart(qsizetype line, qsizetype from, qsizetype to) const {
    if (held_.IsWindows1252()) {
        // Within a line a byte is a character.
        const auto first = static_cast<std::size_t>(byteStarts_[static_cast<std::size_t>(line)] + from);
        return BytesToBoxText(held_.Windows1252().substr(first, static_cast<std::size_t>(to - from)));
    }
    return QString::fromRawData(held_.Characters().constData() + LineStart(line) + from, to - from);
}

qsizetype TextLines::LineOf(qsizetype offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<qsizetype>(after - starts_.begin()) - 1;
}

}  // namespace velvarin::ui
