#include "charset/Windows1252.h"

#include <cstdio>
#include <cstring>

#include "charset/ByteWords.h"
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

namespace {

// Writes the UTF-8 form of a code point at `to`; gives the end.
char* WriteUtf8(char* to, char32_t cp) {
    if (cp < 0x80) {
        *to++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *to++ = static_cast<char>(0xC0 | (cp >> 6));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *to++ = static_cast<char>(0xE0 | (cp >> 12));
        *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *to++ = static_cast<char>(0xF0 | (cp >> 18));
        *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return to;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, static_cast<std::size_t>(WriteUtf8(bytes, cp) - bytes));
}

namespace {

// Where the run of ASCII characters other than LF that begins at `i` ends.
std::size_t AsciiRunEnd(std::string_view s, std::size_t i) {
    for (std::uint64_t word; i + words::kBytes <= s.size() && !words::HasHighBit(word = words::At(s.data() + i)) &&
                             !words::HasByte(word, '\n');) {
        i += words::kBytes;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80 && s[i] != '\n') ++i;
    return i;
}

// The converters give plain text: their result gets all the storage it
// needs at once, never growing into new storage and leaving the old behind
// unwiped, and a failure wipes what was converted.

// At most what Utf8ToWindows1252 gives: a byte for each character (each
// byte that does not continue a sequence), and a CR for each LF that has
// none before it.
std::size_t Windows1252SizeOf(std::string_view utf8, LineEnds lineEnds) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const std::size_t run = AsciiRunEnd(utf8, i);
        size += run - i;
        if ((i = run) == utf8.size()) break;
        const char c = utf8[i];
        size += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        size += lineEnds == LineEnds::Convert && TakesCrBefore(c, i > 0 ? utf8[i - 1] : 0);
    }
    return size;
}

// Converts into `begin`, which has room for Windows1252SizeOf bytes; gives
// the end. A failure wipes what it wrote.
char* ToWindows1252(std::string_view utf8, LineEnds lineEnds, char* const begin) {
    char* to = begin;
    std::size_t position = 0;  // characters converted so far
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t run = AsciiRunEnd(utf8, i);
        std::memcpy(to, utf8.data() + i, run - i);
        to += run - i;
        position += run - i;
        if ((i = run) == utf8.size()) break;
        // The byte before, in either encoding: only whether it is a CR counts.
        const char previous = i > 0 ? utf8[i - 1] : 0;
        const std::size_t start = i;
        const auto cp = NextCodePoint(utf8, i);
        const auto byte = cp ? CodePointToWindows1252(*cp) : std::nullopt;
        if (!byte) {
            Wipe(begin, static_cast<std::size_t>(to - begin));  // what was converted is plain text
            if (!cp) throw EInvalidUtf8(start + 1);
            throw UnrepresentableCharacter(*cp, position + 1);
        }
        ++position;
        const char c = static_cast<char>(*byte);
        if (lineEnds == LineEnds::Convert && TakesCrBefore(c, previous)) *to++ = '\r';
        *to++ = c;
    }
    return to;
}

std::size_t Utf8LengthOf(char32_t codePoint) {
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// At least what Windows1252ToUtf8 gives (it leaves out the CR of a CR LF).
std::size_t Utf8SizeOf(std::string_view bytes) {
    std::size_t size = bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i + words::kBytes <= bytes.size() && !words::HasHighBit(words::At(bytes.data() + i))) {
            i += words::kBytes - 1;
            continue;
        }
        size += Utf8LengthOf(Windows1252ToCodePoint(static_cast<std::uint8_t>(bytes[i]))) - 1;
    }
    return size;
}

// Writes the UTF-8 of each run of Windows-1252 bytes it is given at `to`,
// moving it on.
auto Utf8Writer(char*& to) {
    return [&to](std::string_view run) {
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (i + words::kBytes <= run.size() && !words::HasHighBit(words::At(run.data() + i))) {
                std::memcpy(to, run.data() + i, words::kBytes);
                to += words::kBytes;
                i += words::kBytes - 1;
                continue;
            }
            to = WriteUtf8(to, Windows1252ToCodePoint(static_cast<std::uint8_t>(run[i])));
        }
    };
}

}  // namespace

std::size_t Utf8CharacterCount(std::string_view utf8) {
    std::size_t count = utf8.size(), i = 0;
    for (; i + words::kBytes <= utf8.size(); i += words::kBytes) count -= words::ContinuationBytes(words::At(utf8.data() + i));
    for (; i < utf8.size(); ++i) count -= (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80;
    return count;
}

std::string Utf8ToWindows1252(std::string_view utf8, LineEnds lineEnds) {
    std::string out;
    out.reserve(Windows1252SizeOf(utf8, lineEnds));
    PrepareLargeBuffer(out.data(), out.capacity());
    out.resize(out.capacity());
    out.resize(static_cast<std::size_t>(ToWindows1252(utf8, lineEnds, out.data()) - out.data()));
    return out;
}

void Utf8ToWindows1252(std::string_view utf8, LineEnds lineEnds, SecretBytes& out) {
    out.Clear();
    out.Resize(Windows1252SizeOf(utf8, lineEnds));
    try {
        out.Resize(static_cast<std::size_t>(ToWindows1252(utf8, lineEnds, out.Data()) - out.Data()));
    } catch (...) {
        out.Clear();
        throw;
    }
}

std::string Windows1252ToUtf8(std::string_view bytes, LineEnds lineEnds) {
    std::string out(Utf8SizeOf(bytes), '\0');
    char* to = out.data();
    const auto write = Utf8Writer(to);
    if (lineEnds == LineEnds::Convert) {
        CrLfToLf crLfToLf;
        crLfToLf.FeedRuns(bytes, write);
        crLfToLf.Finish([&to](char cr) { *to++ = cr; });
    } else {
        write(bytes);
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out;
}

void Windows1252ToUtf8(std::string_view piece, CrLfToLf& lineEnds, SecretBytes& out) {
    out.Clear();
    out.Resize(Utf8SizeOf(piece) + 1);  // and a CR the piece before left waiting
    char* to = out.Data();
    lineEnds.FeedRuns(piece, Utf8Writer(to));
    out.Resize(static_cast<std::size_t>(to - out.Data()));
}

}  // namespace velvarin
