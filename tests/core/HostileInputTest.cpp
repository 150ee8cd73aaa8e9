// Hostile encrypted texts and keys: what the decoder and the text operations
// do with input that no encryption produced. Each must end in a result or a
// clear error, never in a crash, and never in storage reserved on the
// account of a forged length header.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>

#include "AllocationProbe.h"
#include "Placeholders.h"
#include "TestSupport.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"
#include "error/Error.h"

namespace velvarin {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using test::Decode;
using test::Header;
using test::ReplaceAll;
using test::Text;

std::string WithoutLineEnds(std::string text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// What the decoder must make of a text, written out plainly: white space
// (space, tab, CR, LF) is dropped, the rest must be whole groups of the
// alphabet, and only the last group may end in one "=" (its last 2 bits
// zero) or two (its last 4 bits zero).
std::optional<std::string> StrictDecode(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;
    if (s.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t g = 0; g < s.size(); g += 4) {
        const bool last = g + 4 == s.size();
        std::uint32_t v[4];
        int fill = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s[g + i];
            if (c == '=' && last && i >= 2) {
                v[i] = 0;
                ++fill;
                continue;
            }
            const auto value = kAlphabet.find(c);
            if (fill > 0 || value == std::string_view::npos) return std::nullopt;
            v[i] = static_cast<std::uint32_t>(value);
        }
        if ((fill == 1 && (v[2] & 3) != 0) || (fill == 2 && (v[1] & 15) != 0)) return std::nullopt;
        const std::uint32_t w = v[0] << 18 | v[1] << 12 | v[2] << 6 | v[3];
        const char bytes[3] = {char(w >> 16), char(w >> 8), char(w)};
        out.append(bytes, 3 - fill);
    }
    return out;
}

TEST(HostileInput, EveryByteAtEveryPlaceOfFillGroupsAndLaterGroups) {
    // One byte, two bytes, and groups behind a first one and behind a line end.
    const std::string templates[] = {"QQ==", "QUI=", "QUJDQQ==\r\n", "QUJD\r\nQUI=", "QUJD\r\nQUJD\r\n"};
    for (const std::string& base : templates) {
        for (std::size_t place = 0; place < base.size(); ++place) {
            if (base[place] == '\r' || base[place] == '\n') continue;
            for (int c = 0; c < 256; ++c) {
                std::string text = base;
                text[place] = static_cast<char>(c);
                ASSERT_EQ(Decode(text), StrictDecode(text)) << base << " place " << place << " byte " << c;
            }
        }
    }
}

TEST(HostileInput, LineEndAndWhiteSpaceForms) {
    // Three lines of Base64.
    const std::string plain = "Un texto de varias l\xEDneas,\r\ncon 'a\xF1o', '\x80' y algo m\xE1s de relleno "
                              "para llegar a la tercera l\xEDnea.";
    const std::string encrypted = CifrarCadena(plain, "clave");
    const std::string joined = WithoutLineEnds(encrypted);
    std::string lines76;
    for (std::size_t at = 0; at < joined.size(); at += 76) lines76 += joined.substr(at, 76) + "\r\n";
    std::string spaced;
    for (char c : joined) spaced += std::string(1, c) + ' ';
    const std::string firstGroup = joined.substr(0, 4);

    struct Case {
        const char* what;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"CR alone ends each line", ReplaceAll(encrypted, "\r\n", "\r"), true},
        {"LF alone ends each line", ReplaceAll(encrypted, "\r\n", "\n"), true},
        {"doubled line ends", ReplaceAll(encrypted, "\r\n", "\r\n\r\n"), true},
        {"CR CR LF", ReplaceAll(encrypted, "\r\n", "\r\r\n"), true},
        {"lines of 76 characters", lines76, true},
        {"a space after every character", spaced, true},
        {"tabs and blank lines around", "\t\r\n\r\n" + encrypted + "  \t\n", true},
        {"form feed for line end", ReplaceAll(encrypted, "\r\n", "\f"), false},
        {"vertical tab for line end", ReplaceAll(encrypted, "\r\n", "\v"), false},
        {"no-break space for line end", ReplaceAll(encrypted, "\r\n", "\xA0"), false},
        {"next-line control for line end", ReplaceAll(encrypted, "\r\n", "\x85"), false},
        {"Unicode line separator for line end", ReplaceAll(encrypted, "\r\n", "\xE2\x80\xA8"), false},
        {"a zero byte for line end", ReplaceAll(encrypted, "\r\n", std::string(1, '\0')), false},
        {"a zero byte behind the text", encrypted + std::string(1, '\0'), false},
        {"\"=\" behind the first group", firstGroup + "=" + joined.substr(4), false},
        {"\"=\" at the start", "=" + encrypted, false},
        {"two encrypted texts one after the other", CifrarCadena("hola", "clave") + CifrarCadena("hola", "clave"), false},
        {"armour lines around", "-----BEGIN-----\r\n" + encrypted + "-----END-----\r\n", false},
        {"line ends only", "\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        if (c.accepted) {
            EXPECT_EQ(DescifrarCadena(c.text, "clave"), plain) << c.what;
            continue;
        }
        try {
            DescifrarCadena(c.text, "clave");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EReadError& e) {
            EXPECT_STREQ(e.what(), "Stream read error") << c.what;
        }
    }
}

TEST(HostileInput, ForgedLengthsReserveNothingOnTheirAccount) {
    // Whatever the header claims, no single allocation may exceed what the
    // text itself justifies (a little slack for fixed working buffers).
    const std::uint32_t lengths[] = {17, 0x10000, 0x100000, 0x40000000, 0x7FFFFFF0, 0x7FFFFFFF};
    const std::size_t bodies[] = {0, 16, 4000};
    for (std::uint32_t length : lengths) {
        for (std::size_t body : bodies) {
            if (length <= (body + 15) / 16 * 16) continue;  // not forged: the blocks are there
            const std::string text = Text(Header(length) + std::string(body, 'x'));
            const std::size_t allowed = 2 * text.size() + 64 * 1024;
            test::LargestAllocation largest;
            EXPECT_THROW(DescifrarCadena(text, "k"), EDamagedText) << length << " " << body;
            EXPECT_LE(largest.Bytes(), allowed) << "length header " << length << ", body of " << body << " bytes";
        }
    }
}

TEST(HostileInput, KeysWithZeroBytesAndKeysOfAnyLength) {
    const std::string text = "texto";
    // A zero byte inside the key does not end it.
    const std::string zeroInside("a\0b", 3);
    EXPECT_NE(CifrarCadena(text, zeroInside), CifrarCadena(text, "a"));
    EXPECT_EQ(DescifrarCadena(CifrarCadena(text, zeroInside), zeroInside), text);
    // A key of a mebibyte acts as its first 32 bytes.
    std::string huge(1 << 20, 'k');
    huge[5] = '\0';
    EXPECT_EQ(CifrarCadena(text, huge), CifrarCadena(text, huge.substr(0, 32)));
    EXPECT_EQ(DescifrarCadena(CifrarCadena(text, huge), huge), text);
}

}  // namespace
}  // namespace velvarin
