// How wide lines are in a font, told from their characters' advances without
// laying them out: fast enough to run over every line of a long text.
#pragma once

#include <QFont>
#include <QHash>
#include <QStringView>
#include <array>
#include <string_view>
#include <vector>

class QPaintDevice;

namespace velvarin::ui {

// Tab stops of the text boxes, as a text document sets them.
inline constexpr qreal kTabStopDistance = 80;

class LineWidths {
public:
    LineWidths(const QFont& font, QPaintDevice* device);

    // The line's width: its characters' advances one after another, a tab
    // reaching the next tab stop. Kerning is left out, so a line is found a
    // little wider, never much narrower, than it is drawn.
    qreal Width(QStringView line) const;

    // Walks `text` once: `starts` gets where each line starts (0, then after
    // each LF), `widest` the width of the widest line. Gives false, and
    // nothing to use, at the first line break that is not an LF (a CR, a
    // Unicode line or paragraph separator).
    bool IndexAndMeasure(QStringView text, std::vector<qsizetype>& starts, qreal& widest) const;
    // The same over Windows-1252 bytes, where CR LF, a lone CR and an LF
    // each end a line and count as one character: `starts` gets where each
    // line starts in characters, `byteStarts` in bytes, `size` the number of
    // characters.
    void IndexAndMeasure(std::string_view bytes, std::vector<qsizetype>& starts, std::vector<qsizetype>& byteStarts,
                         qsizetype& size, qreal& widest) const;

private:
    using Fixed = qint64;  // 1/64 of a pixel, as the text layout counts
    Fixed Advance(char32_t codePoint) const;
    // The advance of the character at `at`, before `end`; a surrogate pair
    // moves `at` past its first half.
    Fixed AdvanceAbove255(const char16_t*& at, const char16_t* end) const;

    QFont font_;
    QPaintDevice* device_;
    std::array<Fixed, 256> latin1_{};
    std::array<Fixed, 256> windows1252_{};  // of each byte's character
    Fixed tabStop_;
    mutable QHash<char32_t, Fixed> others_;
};

}  // namespace velvarin::ui
