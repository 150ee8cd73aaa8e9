#include "charset/Windows1252.h"

#include <cstdio>

#include "error/Error.h"
#include "platform/LargeBuffers.h"
#include "platform/Secret.h"

namespace velvarin {

namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string UPlus(char32_t codePoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
    return buffer;
}

}  // namespace

std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    const int length = Utf8SequenceLength(b0);
    if (length == 1) return std::nullopt;  // a continuation byte, or one no sequence begins with
    // The lead byte's bits below its length mark, and the least value a
    // sequence of that length may carry (fewer bytes would do otherwise).
    char32_t cp = b0 & (0x7F >> length);
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (s.size() - i < static_cast<std::size_t>(length)) return std::nullopt;
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    i += length;
    return cp;
}

char32_t Windows1252ToCodePoint(std::uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return byte;
}

std::optional<std::uint8_t> CodePointToWindows1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return static_cast<std::uint8_t>(codePoint);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == codePoint) return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::string DescribeCharacter(char32_t codePoint) {
    const bool control = codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
    if (control) return UPlus(codePoint);  // nothing visible to quote
    std::string text = "\xC2\xAB";  // «
    AppendUtf8(text, codePoint);
    return text + "\xC2\xBB (" + UPlus(codePoint) + ")";  // »
}

EUnrepresentableCharacter UnrepresentableCharacter(char32_t codePoint, std::size_t position) {
    return EUnrepresentableCharacter(codePoint, position, DescribeCharacter(codePoint));
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// The converters give plain text: their result gets all the storage it
// needs at once, never growing into new storage and leaving the old behind
// unwiped, and a failure wipes what was converted.

// At most what Utf8ToWindows1252 gives: a byte for each character (each
// byte that does not continue a sequence), and a CR for each LF that has
// none before it.
std::size_t Windows1252SizeOf(std::string_view utf8, LineEnds lineEnds) {
    std::size_t size = 0;
    char previous = 0;
    for (const char c : utf8) {
        size += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        size += lineEnds == LineEnds::Convert && TakesCrBefore(c, previous);
        previous = c;
    }
    return size;
}

std::size_t Utf8LengthOf(char32_t codePoint) {
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// At least what Windows1252ToUtf8 gives (it leaves out the CR of a CR LF).
std::size_t Utf8SizeOf(std::string_view bytes) {
    std::size_t size = 0;
    for (const char c : bytes) size += Utf8LengthOf(Windows1252ToCodePoint(static_cast<std::uint8_t>(c)));
    return size;
}

// Appends the UTF-8 of each Windows-1252 byte it is given to `out`.
auto Utf8Appender(std::string& out) {
    return [&out](char b) { AppendUtf8(out, Windows1252ToCodePoint(static_cast<std::uint8_t>(b))); };
}

}  // namespace

std::string Utf8ToWindows1252(std::string_view utf8, LineEnds lineEnds) {
    std::string out;
    out.reserve(Windows1252SizeOf(utf8, lineEnds));
    PrepareLargeBuffer(out.data(), out.capacity());
    out.resize(out.capacity());
    char* to = out.data();
    std::size_t position = 0;  // characters converted so far
    char previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        // A run of ASCII characters without an LF, byte for byte.
        const std::size_t run = i;
        for (char c; i < utf8.size() && static_cast<unsigned char>(c = utf8[i]) < 0x80 && c != '\n'; ++i) *to++ = c;
        if (i > run) {
            position += i - run;
            previous = utf8[i - 1];
            if (i == utf8.size()) break;
        }
        const std::size_t start = i;
        const auto cp = NextCodePoint(utf8, i);
        const auto byte = cp ? CodePointToWindows1252(*cp) : std::nullopt;
        if (!byte) Wipe(out);  // what was converted is plain text
        if (!cp) throw EInvalidUtf8(start + 1);
        ++position;
        if (!byte) throw UnrepresentableCharacter(*cp, position);
        const char c = static_cast<char>(*byte);
        if (lineEnds == LineEnds::Convert && TakesCrBefore(c, previous)) *to++ = '\r';
        *to++ = c;
        previous = c;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

std::string Windows1252ToUtf8(std::string_view bytes, LineEnds lineEnds) {
    std::string out;
    out.reserve(Utf8SizeOf(bytes));
    const auto append = Utf8Appender(out);
    if (lineEnds == LineEnds::Convert) {
        ConvertCrLfToLf(bytes, append);
    } else {
        for (const char b : bytes) append(b);
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view piece, CrLfToLf& lineEnds) {
    std::string out;
    out.reserve(Utf8SizeOf(piece) + 1);  // and a CR the piece before left waiting
    lineEnds.Feed(piece, Utf8Appender(out));
    return out;
}

}  // namespace velvarin
