#include "ui/BoxText.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <array>
#include <cstdint>

#include "charset/LineEnds.h"
#include "charset/Windows1252.h"
#include "error/Error.h"
#include "platform/LargeBuffers.h"

namespace velvarin::ui {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

// The character of every Windows-1252 byte, looked up once.
const std::array<char16_t, 256>& CharacterOfByte() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(Windows1252ToCodePoint(static_cast<std::uint8_t>(b)));
        return t;
    }();
    return table;
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == kParagraphSeparator || c == kLineSeparator; }

std::string ToWindows1252(QStringView text, bool lineBreaksToCrLf) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) + static_cast<std::size_t>(text.size()) / 32);
    PrepareLargeBuffer(out.data(), out.capacity());
    const char16_t* units = text.utf16();
    const qsizetype count = text.size();
    std::size_t position = 0;
    char16_t previous = 0;
    for (qsizetype i = 0; i < count;) {
        const char16_t unit = units[i++];
        ++position;
        if (lineBreaksToCrLf && IsLineBreak(unit)) {
            // Paragraph and line separators always; an LF unless a CR stands before it.
            if (unit != u'\n' || TakesCrBefore(unit, previous)) out += '\r';
            out += '\n';
        } else if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else {
            char32_t codePoint = unit;
            if (QChar::isHighSurrogate(unit) && i < count && QChar::isLowSurrogate(units[i])) {
                codePoint = QChar::surrogateToUcs4(unit, units[i++]);
            }
            const auto byte = CodePointToWindows1252(codePoint);
            if (!byte) throw UnrepresentableCharacter(codePoint, position);
            out += static_cast<char>(*byte);
        }
        previous = unit;
    }
    return out;
}

}  // namespace

QString BoxTextOf(const QPlainTextEdit& box) {
    QString text = box.document()->toRawText();
    for (QChar& c : text) {
        if (c.unicode() == kParagraphSeparator || c.unicode() == kLineSeparator) c = u'\n';
    }
    return text;
}

std::string BoxTextToBytes(QStringView text) { return ToWindows1252(text, true); }

std::string KeyTextToBytes(QStringView text) { return ToWindows1252(text, false); }

QString BytesToBoxText(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    const auto& characterOf = CharacterOfByte();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    PrepareLargeBuffer(out, bytes.size() * sizeof(char16_t));
    qsizetype length = 0;
    ConvertCrLfToLf(bytes, [&](char byte) { out[length++] = characterOf[static_cast<std::uint8_t>(byte)]; });
    text.truncate(length);
    return text;
}

void CrLfToLineBreaks(QString& text) {
    char16_t* units = reinterpret_cast<char16_t*>(text.data());
    qsizetype length = 0;
    // In place: each character read gives at most one, so what is written
    // never overtakes what is still to be read.
    ConvertCrLfToLf(std::u16string_view(units, static_cast<std::size_t>(text.size())),
                    [&](char16_t c) { units[length++] = c; });
    text.truncate(length);
}

TextPlace PlaceOfCharacter(QStringView text, std::size_t position) {
    TextPlace place{1, 1, 0};
    qsizetype i = 0;
    for (std::size_t counted = 1; counted < position && i < text.size(); ++counted) {
        const char16_t unit = text[i].unicode();
        const bool nextIsLf = i + 1 < text.size() && text[i + 1] == u'\n';
        if (unit == u'\r' ? !nextIsLf : IsLineBreak(unit)) {
            ++place.line;
            place.column = 1;
        } else if (unit != u'\r') {
            ++place.column;
        }
        const bool pair = QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        i += pair ? 2 : 1;
    }
    place.index = i;
    return place;
}

}  // namespace velvarin::ui
