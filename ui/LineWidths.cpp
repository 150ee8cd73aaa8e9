/*
 * Measures text widths in a font as integers in sixty-fourths of a unit, from advance tables built
 * once. One table covers code points below 256, one covers each Windows-1252 byte, and a cache
 * fills as other characters turn up. Width measures a single line. The two IndexAndMeasure
 * overloads read a whole text once to find its line starts and widest line: one for characters,
 * one for Windows-1252 bytes, whose multi-byte breaks count as one character.
 */
#include "ui/LineWidths.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "charset/Windows1252.h"
#include "ui/BoxText.h"

namespace velvarin::ui {

namespace {

// An advance of 7.3 is stored as lround(467.2) = 467, and sums along a line stay integer.
constexpr qreal kFixedUnit = 64;

}  // namespace

LineWidths::LineWidths(const QFont& font, QPaintDevice* device)
    : font_(font), device_(device), tabStop_(static_cast<Fixed>(kTabStopDistance * kFixedUnit)) {
    const QFontMetricsF metrics(font_, device_);
    for (int c = 0; c < 256; ++c) {
        latin1_[static_cast<std::size_t>(c)] =
            static_cast<Fixed>(std::lround(metrics.horizontalAdvance(QChar(c)) * kFixedUnit));
    }
    // A tab reaches the next stop; LF and CR end the line.
    for (const char16_t c : {u'\t', u'\n', u'\r'}) latin1_[c] = 0;
    for (int b = 0; b < 256; ++b) {
        const char32_t c = Windows1252ToCodePoint(static_cast<std::uint8_t>(b));
        // A byte whose code point is below 256 shares the Latin-1 entry; any other goes through
        // Advance and its cache.
        windows1252_[static_cast<std::size_t>(b)] = c < 256 ? latin1_[c] : Advance(c);
    }
}

LineWidths::Fixed LineWidths::Advance(char32_t codePoint) const {
    // Each code point is measured once, then read from others_.
    const auto known = others_.constFind(codePoint);
    if (known != others_.cend()) return *known;
    const QFontMetricsF metrics(font_, device_);
    const Fixed advance =
        static_cast<Fixed>(std::lround(metrics.horizontalAdvance(QString::fromUcs4(&codePoint, 1)) * kFixedUnit));
    others_.insert(codePoint, advance);
    return advance;
}

LineWidths::Fixed LineWidths::AdvanceAbove255(const char16_t*& at, const char16_t* end) const {
    const char16_t c = *at;
    // A valid surrogate pair is measured as one code point, with `at` moved onto its low half; an
    // unpaired surrogate is measured alone.
    if (QChar::isHighSurrogate(c) && at + 1 < end && QChar::isLowSurrogate(at[1])) {
        ++at;
        return Advance(QChar::surrogateToUcs4(c, *at));
    }
    return Advance(c);
}

qreal LineWidths::Width(QStringView line) const {
    const auto* at = reinterpret_cast<const char16_t*>(line.utf16());
    const char16_t* const end = at + line.size();
    Fixed x = 0;
    for (; at < end; ++at) {
        if (*at == u'\t') {
            // Rounds down to the last stop, then adds one stop: with stops of 512, x 700 goes to
            // 1024 and x 1024 to 1536.
            x = (x / tabStop_ + 1) * tabStop_;
        } else {
            x += *at < 256 ? latin1_[*at] : AdvanceAbove255(at, end);
        }
    }
    return static_cast<qreal>(x) / kFixedUnit;
}

// One pass that does three jobs, as a long text is read once: the line
// starts, the widths, and the check for other line breaks.
bool LineWidths::IndexAndMeasure(QStringView text, std::vector<qsizetype>& starts, qreal& widest) const {
    starts.assign(1, 0);
    const auto* const begin = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = begin + text.size();
    Fixed x = 0;
    Fixed most = 0;
    for (const char16_t* at = begin; at < end; ++at) {
        const char16_t c = *at;
        if (c < 256) {
            x += latin1_[c];  // nothing for tab, LF and CR
            // One comparison passes over every character above CR before the three tests.
            if (c <= u'\r') [[unlikely]] {
                if (c == u'\n') {
                    most = std::max(most, x);
                    x = 0;
                    starts.push_back(at + 1 - begin);
                } else if (c == u'\t') {
                    x = (x / tabStop_ + 1) * tabStop_;
                } else if (c == u'\r') {
                    // Returns false at once, with `starts` part-filled and `widest` unset.
                    return false;
                }
            }
        } else if (c == 0x2028 || c == 0x2029) {
            return false;
        } else {
            x += AdvanceAbove255(at, end);
        }
    }
    // The last line has no LF after it, so it is compared here.
    widest = static_cast<qreal>(std::max(most, x)) / kFixedUnit;
    return true;
}

void LineWidths::IndexAndMeasure(std::string_view bytes, std::vector<qsizetype>& starts,
                                 std::vector<qsizetype>& byteStarts, qsizetype& size, qreal& widest) const {
    starts.assign(1, 0);
    byteStarts.assign(1, 0);
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char* const end = begin + bytes.size();
    qsizetype extra = 0;  // bytes of line breaks beyond their one character
    Fixed x = 0;
    Fixed most = 0;
    for (const unsigned char* at = begin; at < end; ++at) {
        const unsigned char c = *at;
        x += windows1252_[c];  // nothing for tab, LF and CR
        if (c <= '\r') [[unlikely]] {
            if (c == '\t') {
                x = (x / tabStop_ + 1) * tabStop_;
            } else if (c == '\n' || c == '\r') {
                // An LF is one byte; a break that starts with CR takes Windows1252LineBreakLength
                // bytes.
                const std::size_t length = c == '\n' ? 1 : Windows1252LineBreakLength(at, end);
                at += length - 1;
                extra += static_cast<qsizetype>(length - 1);
                most = std::max(most, x);
                x = 0;
                byteStarts.push_back(at + 1 - begin);
                // For "ab\r\ncd" the break is two bytes long, so byteStarts gets 4 and starts gets
                // 4 − 1 = 3.
                starts.push_back(at + 1 - begin - extra);
            }
        }
    }
    // Counts characters, each break once, not bytes.
    size = static_cast<qsizetype>(bytes.size()) - extra;
    widest = static_cast<qreal>(std::max(most, x)) / kFixedUnit;
}

}  // namespace velvarin::ui
