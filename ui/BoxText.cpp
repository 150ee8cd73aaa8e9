/*
 * Converts between the boxes' UTF-16 text and bytes: Windows-1252 with CR LF for the operations,
 * UTF-8 for other texts, and back again. Encoding sizes a buffer with MostBytes, prepares it with
 * PrepareLargeBuffer, fills it with WriteWindows1252 and cuts it to the count written; if the
 * conversion throws, the partial output is wiped or cleared first. Decoding cuts at the first zero
 * byte, maps each byte through a table built on first use, and folds CR LF into LF through
 * ConvertCrLfToLf. PlaceOfCharacter turns a conversion failure's 1-based position back into line,
 * column and string index.
 */
#include "ui/BoxText.h"

#include <QPlainTextEdit>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <cstdint>

#include "charset/LineEnds.h"
#include "charset/Windows1252.h"
#include "error/Error.h"
#include "platform/LargeBuffers.h"
#include "ui/InputBox.h"
#include "ui/ResultView.h"

namespace velvarin::ui {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

// The character of every Windows-1252 byte, looked up once.
const std::array<char16_t, 256>& CharacterOfByte() {
    // A function-local static, so the 256 lookups run once, on the first call.
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(Windows1252ToCodePoint(static_cast<std::uint8_t>(b)));
        return t;
    }();
    return table;
}

bool IsLineBreak(char16_t c) { return c == u'\n' || c == kParagraphSeparator || c == kLineSeparator; }

// The most bytes a box's text becomes: one a character, two a line break.
std::size_t MostBytes(QStringView text) {
    const char16_t* units = text.utf16();
    return static_cast<std::size_t>(text.size()) +
           static_cast<std::size_t>(std::count_if(units, units + text.size(), IsLineBreak));
}

// Writes BoxTextToBytes's bytes to `out`, which has room for MostBytes, and
// returns how many.
std::size_t WriteWindows1252(QStringView text, char* out) {
    const char16_t* units = text.utf16();
    const qsizetype count = text.size();
    std::size_t written = 0;
    std::size_t position = 0;
    char16_t previous = 0;
    for (qsizetype i = 0; i < count;) {
        const char16_t unit = units[i++];
        // Counted per character, not per unit: a surrogate pair takes one step, as in
        // PlaceOfCharacter.
        ++position;
        if (IsLineBreak(unit)) {
            // Paragraph and line separators always; an LF unless a CR stands before it.
            if (unit != u'\n' || TakesCrBefore(unit, previous)) out[written++] = '\r';
            out[written++] = '\n';
        } else if (unit < 0x80) {
            out[written++] = static_cast<char>(unit);
        } else {
            char32_t codePoint = unit;
            // A surrogate without its partner is passed on as its own unit.
            if (QChar::isHighSurrogate(unit) && i < count && QChar::isLowSurrogate(units[i])) {
                codePoint = QChar::surrogateToUcs4(unit, units[i++]);
            }
            const auto byte = CodePointToWindows1252(codePoint);
            // Leaves `out` partly written; both callers wipe it before the failure goes on.
            if (!byte) throw UnrepresentableCharacter(codePoint, position);
            out[written++] = static_cast<char>(*byte);
        }
        previous = unit;
    }
    return written;
}

bool EncodeUtf8(QStringView text, std::string& bytes) {
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // requiredSpace is an upper bound; the string is cut to what appendToBuffer actually wrote.
    bytes.assign(static_cast<std::size_t>(encoder.requiredSpace(text.size())), '\0');
    char* end = encoder.appendToBuffer(bytes.data(), text);
    bytes.resize(static_cast<std::size_t>(end - bytes.data()));
    return !encoder.hasError();
}

}  // namespace

QString BoxTextOf(const QPlainTextEdit& box) {
    // The raw text keeps no-break spaces and the two separators; the separators alone become LF.
    QString text = box.document()->toRawText();
    for (QChar& c : text) {
        if (c.unicode() == kParagraphSeparator || c.unicode() == kLineSeparator) c = u'\n';
    }
    return text;
}

QString BoxTextOf(const ResultView& box) { return box.toPlainText(); }

QString BoxTextOf(const InputBox& box) { return box.Held().ToCharacters(); }

HeldText HeldTextOf(const ResultView& box) { return box.heldText(); }

HeldText HeldTextOf(const InputBox& box) { return box.Held(); }

std::string BoxTextToBytes(QStringView text) {
    std::string out;
    out.reserve(MostBytes(text));
    PrepareLargeBuffer(out.data(), out.capacity());
    // Sized to the whole capacity so WriteWindows1252 writes inside the string; the next resize
    // trims it.
    out.resize(out.capacity());
    try {
        out.resize(WriteWindows1252(text, out.data()));
    } catch (...) {
        Wipe(out);  // what was converted may be plain text
        throw;
    }
    return out;
}

SecretBytes BoxTextToSecretBytes(QStringView text) {
    SecretBytes out;
    BoxTextToSecretBytes(text, out);
    return out;
}

void BoxTextToSecretBytes(QStringView text, SecretBytes& out) {
    out.Clear();
    out.Reserve(MostBytes(text));
    PrepareLargeBuffer(out.Data(), out.Capacity());
    out.Resize(out.Capacity());
    try {
        out.Resize(WriteWindows1252(text, out.Data()));
    } catch (...) {
        out.Clear();  // what was converted may be plain text
        throw;
    }
}

QString BytesToBoxText(std::string_view bytes) {
    // With no zero byte, find gives npos and the whole view stays: "ab\0c" becomes "ab".
    bytes = bytes.substr(0, bytes.find('\0'));
    const auto& characterOf = CharacterOfByte();
    // The byte count is an upper bound, since each CR LF yields one character.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    PrepareLargeBuffer(out, bytes.size() * sizeof(char16_t));
    qsizetype length = 0;
    ConvertCrLfToLf(bytes, [&](char byte) { out[length++] = characterOf[static_cast<std::uint8_t>(byte)]; });
    text.truncate(length);
    return text;
}

qsizetype BoxTextLength(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    qsizetype crLfs = 0;
    // The search starts at 1 because an LF at 0 has no byte before it: "a\r\nb" is 4 bytes minus 1
    // pair, 3 characters.
    for (std::size_t lf = bytes.find('\n', 1); lf != std::string_view::npos; lf = bytes.find('\n', lf + 1)) {
        crLfs += bytes[lf - 1] == '\r';
    }
    return static_cast<qsizetype>(bytes.size()) - crLfs;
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

QString WithLfLineBreaks(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    char16_t* units = reinterpret_cast<char16_t*>(out.data());
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // "a\r\rb\r\n" becomes "a\n\nb\n": each lone CR is a break, and the CR of a CR LF is
        // dropped.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;  // the LF follows
        units[length++] = c == u'\r' || c == kLineSeparator || c == kParagraphSeparator ? u'\n' : c;
    }
    out.truncate(length);
    return out;
}

std::optional<std::string> Utf8Of(QStringView text) {
    std::string bytes;
    if (EncodeUtf8(text, bytes)) return bytes;
    Wipe(bytes);  // it may be a key's
    return std::nullopt;
}

std::string Utf8OfKey(QStringView text) {
    std::string bytes;
    EncodeUtf8(text, bytes);  // the encoder writes U+FFFD for a lone surrogate
    return bytes;
}

std::optional<QString> BoxTextOfUtf8(std::string_view bytes) {
    // A zero byte anywhere rejects the text, not just cuts it.
    if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
    // A byte order mark stays a character, so that the text saves as it came.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return std::nullopt;
    CrLfToLineBreaks(text);
    return text;
}

TextPlace PlaceOfCharacter(QStringView text, std::size_t position) {
    TextPlace place{1, 1, 0};
    qsizetype i = 0;
    // Counting starts at 1, so position 1 is {1, 1, 0}; for "ab\ncd", position 4 stops at {2, 1,
    // 3}, the "c".
    for (std::size_t counted = 1; counted < position && i < text.size(); ++counted) {
        const char16_t unit = text[i].unicode();
        const bool nextIsLf = i + 1 < text.size() && text[i + 1] == u'\n';
        // The CR of a CR LF counts as a character but moves neither line nor column; its LF starts
        // the line.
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
