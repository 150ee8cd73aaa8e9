// A long read-only text held as it is, in one string, with the offsets where
// its lines start and the width of its widest line: what the result box
// shows, without a text document's object for every line.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace velvarin::ui {

class LineWidths;

class TextLines {
public:
    TextLines();

    // Takes `text` as the text boxes take it: CR LF, a lone CR and the
    // Unicode line and paragraph separators each end a line and are held as
    // one LF; every other character stays as it is. A text without those
    // characters is shared, not copied. Lines are measured by `widths`.
    void Set(const QString& text, const LineWidths& widths);
    // Measures the lines again, in another font.
    void Remeasure(const LineWidths& widths);

    // The text, lines separated by LF.
    const QString& Text() const { return text_; }
    qsizetype Size() const { return text_.size(); }
    // The width of the widest line, by LineWidths.
    qreal Widest() const { return widest_; }

    // At least one: an empty text is one empty line, and a text that ends in
    // a line break has an empty last line.
    qsizetype LineCount() const { return static_cast<qsizetype>(starts_.size()); }
    qsizetype LineStart(qsizetype line) const { return starts_[static_cast<std::size_t>(line)]; }
    // Where the line's characters end, before its LF.
    qsizetype LineEnd(qsizetype line) const;
    QStringView Line(qsizetype line) const;
    // The line that holds `offset` (0 to Size()).
    qsizetype LineOf(qsizetype offset) const;

private:
    QString text_;
    std::vector<qsizetype> starts_;  // kept from text to text: fresh memory costs
    qreal widest_ = 0;
};

}  // namespace velvarin::ui
