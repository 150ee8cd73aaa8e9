#include "ui/TextLines.h"

#include <algorithm>

#include "ui/LineWidths.h"

namespace velvarin::ui {

namespace {

bool EndsALineOtherThanLf(char16_t c) { return c == u'\r' || c == 0x2028 || c == 0x2029; }

// `text` with each line break held as one LF.
QString WithLfLineBreaks(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    char16_t* units = reinterpret_cast<char16_t*>(out.data());
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;  // the LF follows
        units[length++] = EndsALineOtherThanLf(c) ? u'\n' : c;
    }
    out.truncate(length);
    return out;
}

}  // namespace

TextLines::TextLines() : starts_{0} {}

void TextLines::Set(const QString& text, const LineWidths& widths) {
    text_ = text;
    if (!widths.IndexAndMeasure(text_, starts_, widest_)) {
        text_ = WithLfLineBreaks(text);
        widths.IndexAndMeasure(text_, starts_, widest_);
    }
}

void TextLines::Remeasure(const LineWidths& widths) { widths.IndexAndMeasure(text_, starts_, widest_); }

qsizetype TextLines::LineEnd(qsizetype line) const {
    return line + 1 < LineCount() ? LineStart(line + 1) - 1 : text_.size();
}

QStringView TextLines::Line(qsizetype line) const {
    const qsizetype start = LineStart(line);
    return QStringView(text_).mid(start, LineEnd(line) - start);
}

qsizetype TextLines::LineOf(qsizetype offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<qsizetype>(after - starts_.begin()) - 1;
}

}  // namespace velvarin::ui
