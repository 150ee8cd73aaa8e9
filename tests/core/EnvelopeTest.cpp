// The encrypted text format and the two text operations.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"
#include "error/Error.h"

namespace velvarin {
namespace {

using test::BytesOf;
using test::Header;
using test::Text;

TEST(Envelope, EmptyText) {
    EXPECT_EQ(CifrarCadena("", "clave"), "AAAAAA==\r\n");
    EXPECT_EQ(DescifrarCadena("AAAAAA==\r\n", "otra clave"), "");
    EXPECT_EQ(DescifrarCadena("AAAAAA==", ""), "");
}

TEST(Envelope, SizesFollowTheLength) {
    const struct {
        std::size_t length, bytes, chars;
    } cases[] = {{5, 20, 28}, {16, 20, 28}, {17, 36, 48}, {100, 116, 156}};
    for (const auto& c : cases) {
        const std::string encrypted = CifrarCadena(std::string(c.length, 'a'), "k");
        const std::string bytes = BytesOf(encrypted);
        EXPECT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(bytes.substr(0, 4), Header(c.length));
        EXPECT_EQ(encrypted.size(), Base64EncodedSize(c.bytes));
        EXPECT_EQ(encrypted.size() - 2 * ((c.chars + 63) / 64), c.chars);
    }
    // 17 bytes: the second block enciphers the 17th byte and 15 zeros.
    const std::string seventeen = BytesOf(CifrarCadena(std::string(16, 'a') + "b", "k"));
    EXPECT_EQ(seventeen.substr(20), BytesOf(CifrarCadena("b" + std::string(15, '\0'), "k")).substr(4));
}

TEST(Envelope, DeterministicAndKeyCutAt32Bytes) {
    const std::string text = "Hola, mundo.\r\nSegunda l\xEDnea con \xF1.";
    const std::string key32(32, 'K');
    EXPECT_EQ(CifrarCadena(text, "clave"), CifrarCadena(text, "clave"));
    EXPECT_EQ(CifrarCadena(text, key32 + "uno"), CifrarCadena(text, key32 + "otro distinto"));
    EXPECT_EQ(CifrarCadena(text, key32 + "x"), CifrarCadena(text, key32));
    EXPECT_NE(CifrarCadena(text, "clave"), CifrarCadena(text, "Clave"));
    // A short key is zero-filled: trailing zero bytes change nothing.
    EXPECT_EQ(CifrarCadena(text, "ab"), CifrarCadena(text, std::string("ab\0\0", 4)));
}

TEST(Envelope, RoundTripsEveryByteValueIncludingTrailingZeros) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (const std::string& text : {all, std::string("fin\0\0\0", 6), std::string(1, '\0'), std::string(" "),
                                    std::string("\r\n")}) {
        EXPECT_EQ(DescifrarCadena(CifrarCadena(text, "clave"), "clave"), text);
    }
}

// The blocks of `plain` under `key`, without their length header.
std::string BlocksOf(const std::string& plain, const std::string& key) { return BytesOf(CifrarCadena(plain, key)).substr(4); }

TEST(Envelope, WrongKeyIsCaughtByTheZeroFill) {
    const std::string text = "Un texto secreto de 37 bytes exactos.";
    EXPECT_THROW(DescifrarCadena(CifrarCadena(text, "buena"), "mala"), EWrongKey);
    // Every byte of the fill counts: a block that is zero but for byte k,
    // read under a length that leaves byte k in the fill.
    for (std::uint32_t length = 1; length < 16; ++length) {
        for (std::size_t k = length; k < 16; ++k) {
            std::string block(16, '\0');
            block[k] = '\x80';
            try {
                DescifrarCadena(Text(Header(length) + BlocksOf(block, "k")), "k");
                ADD_FAILURE() << length << " " << k << ": no error";
            } catch (const EWrongKey& e) {
                EXPECT_EQ(e.fault, (TextFault{TextFault::Kind::NonZeroFill, length, 16}));
            }
        }
    }
    // With whole blocks there is no fill to check: a wrong key gives a text
    // as long as the one encrypted.
    const std::string whole(48, 'w');
    const std::string plain = DescifrarCadena(CifrarCadena(whole, "buena"), "mala");
    EXPECT_EQ(plain.size(), whole.size());
    EXPECT_NE(plain, whole);
}

TEST(Envelope, AcceptsLineEndsRemovedOrFinalOneMissing) {
    const std::string text(200, 'z');
    const std::string encrypted = CifrarCadena(text, "k");
    std::string joined;
    for (char c : encrypted)
        if (c != '\r' && c != '\n') joined += c;
    EXPECT_EQ(DescifrarCadena(joined, "k"), text);
    EXPECT_EQ(DescifrarCadena(encrypted.substr(0, encrypted.size() - 2), "k"), text);
}

// DescifrarCadena in both forms: returning a new string, and into a reused one.
std::string DecryptReturning(const std::string& text, const std::string& key) { return DescifrarCadena(text, key); }
std::string DecryptReusing(const std::string& text, const std::string& key) {
    std::string result = "what the result string held before";
    DescifrarCadena(text, key, result);
    return result;
}

TEST(Envelope, BadEncryptedTexts) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // nullptr: the empty text comes back
    };
    const std::string longText = CifrarCadena(std::string(100000, 'a'), "k");
    const Case cases[] = {
        {"not Base64", "esto no es base64", "Stream read error"},
        {"empty", "", "Stream read error"},
        {"three bytes", Text("abc"), "Stream read error"},
        {"length 0, no blocks", Text(Header(0)), nullptr},
        {"negative length, no blocks", Text(Header(0xFFFFFFFF)), nullptr},
        {"most negative length, no blocks", Text(Header(0x80000000)), nullptr},
        {"negative length with blocks", Text(Header(0xFFFFFFFF) + std::string(16, 'x')),
         "su cabecera indica una longitud negativa (-1), pero contiene 16 bytes"},
        {"length with no blocks", Text(Header(1)), "El texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado"},
        {"largest length, no blocks", Text(Header(0x7FFFFFFF)), "incompleto o da\xC3\xB1" "ado"},
        {"length past the blocks", Text(Header(17) + std::string(16, 'x')), "indica 17 bytes y solo contiene 16"},
        {"length 0, with blocks", Text(Header(0) + std::string(32, 'x')), "su cabecera indica 0 bytes, pero contiene 32"},
        {"a block more than the length needs", Text(Header(16) + std::string(32, 'x')),
         "su cabecera indica 16 bytes, pero contiene 32"},
        {"two texts joined", Text(BytesOf(CifrarCadena("uno", "k")) + BytesOf(CifrarCadena("dos", "k"))),
         "su cabecera indica 3 bytes, pero contiene 36"},
        {"last block cut", Text(Header(20) + std::string(20, 'x')),
         "tras su cabecera hay 20 bytes, que no son bloques enteros de 16"},
        // A header the text could hold, were it not mostly white space.
        {"length past the blocks, padded", Text(Header(1000) + std::string(16, 'x')) + std::string(2000, ' '),
         "indica 1000 bytes y solo contiene 16"},
        // Not Base64 wins over every header, wherever the fault is.
        {"long text, bad last character", longText + "*", "Stream read error"},
        {"long text, bad character midway", longText.substr(0, 70000) + "*" + longText.substr(70000),
         "Stream read error"},
        {"negative length, then not Base64", Text(Header(0xFFFFFFFF) + std::string(16, 'x')) + "*",
         "Stream read error"},
        {"length past the blocks, then not Base64", Text(Header(99999)) + "*", "Stream read error"},
        {"long text cut inside a group", longText.substr(0, 50001), "Stream read error"},
        {"long text cut after a whole line", longText.substr(0, 66 * 500), "indica 100000 bytes y solo contiene 23996"},
    };
    for (auto decrypt : {DecryptReturning, DecryptReusing}) {
        for (const Case& c : cases) {
            if (c.error == nullptr) {
                EXPECT_EQ(decrypt(c.text, "k"), "") << c.what;
                continue;
            }
            try {
                decrypt(c.text, "k");
                ADD_FAILURE() << c.what << ": no error";
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
            }
        }
    }
    EXPECT_THROW(DescifrarCadena("x", "k"), EReadError);
}

// Recovering gives what deciphers: the blocks cut to the length where the
// header fits them, all of them (a last partial one filled up with zeros)
// where it does not; and the check that failed.
TEST(Envelope, RecoveringGivesWhatDeciphers) {
    using Kind = TextFault::Kind;
    const std::string q(32, 'q');
    const std::string blocks = BlocksOf(q, "k");
    // What the second block deciphers to when all but its first 4 bytes are
    // cut off and made up with zeros.
    std::string filled = blocks.substr(16, 4) + std::string(12, '\0');
    const TextKey k("k");
    DecryptBlocks(reinterpret_cast<const std::uint8_t*>(filled.data()), reinterpret_cast<std::uint8_t*>(filled.data()),
                  1, k.Cipher());
    const struct {
        const char* what;
        std::string bytes;
        std::string key;
        std::string result;
        std::optional<TextFault> fault;
    } cases[] = {
        {"sound", Header(32) + blocks, "k", q, std::nullopt},
        {"wrong key", Header(20) + BlocksOf(std::string(20, 'a'), "otra"), "k", "", TextFault{Kind::NonZeroFill, 20, 32}},
        {"last block cut", Header(20) + blocks.substr(0, 20), "k", std::string(16, 'q') + filled.substr(0, 4),
         TextFault{Kind::PartialBlock, 20, 20}},
        {"length past the blocks", Header(40) + blocks, "k", q, TextFault{Kind::LengthPastBody, 40, 32}},
        {"length short of the blocks", Header(3) + blocks, "k", q, TextFault{Kind::LengthShortOfBody, 3, 32}},
        {"negative length with blocks", Header(0xFFFFFFF0) + blocks, "k", q, TextFault{Kind::NegativeLength, -16, 32}},
        {"negative length, no blocks", Header(0xFFFFFFF0), "k", "", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string result = "lo que hab\xED" "a";
        EXPECT_EQ(RecoverPlainText(Text(c.bytes), c.key, result), c.fault) << c.what;
        if (c.fault && c.fault->kind == Kind::NonZeroFill) {
            EXPECT_EQ(result.size(), 20u) << c.what;
        } else {
            EXPECT_EQ(result, c.result) << c.what;
        }
    }
    std::string result = "lo que hab\xED" "a";
    EXPECT_THROW(RecoverPlainText("no es Base64", "k", result), ENotBase64);
    EXPECT_EQ(result, "");
    EXPECT_THROW(RecoverPlainText(Text("abc"), "k", result), ETooShortForHeader);
}

// The text ends inside a block or at its end, near the start or the end of
// a chunk, or of the whole.
TEST(Envelope, TextEndsWhereverItFalls) {
    for (std::uint32_t length : {1u, 15u, 16u, 17u, 24571u, 24572u, 24576u, 24577u, 30001u, 49999u, 50000u}) {
        const std::string text = test::RandomString(length, length);
        const std::string encrypted = CifrarCadena(text, "k");
        EXPECT_EQ(DescifrarCadena(encrypted, "k"), text) << length;
        EXPECT_EQ(DecryptReusing(encrypted, "k"), text) << length;
    }
}

// The forms that write into a string the caller keeps give what the others
// give, whatever the string held before, larger or smaller.
TEST(Envelope, ReusedResultGivesTheSameTexts) {
    std::string encrypted = std::string(300000, '#'), decrypted = "x";
    for (std::size_t length : {100000, 0, 5, 70000, 70000, 17, 250000, 48}) {
        const auto random = test::RandomBytes(length, static_cast<std::uint32_t>(length));
        const std::string text(random.begin(), random.end());
        CifrarCadena(text, "clave", encrypted);
        ASSERT_EQ(encrypted, CifrarCadena(text, "clave")) << length;
        DescifrarCadena(encrypted, "clave", decrypted);
        ASSERT_EQ(decrypted, text) << length;
    }
}

TEST(Envelope, TextInsideTheResultString) {
    std::string s = "Un texto que se cifra sobre s\xED mismo.";
    const std::string plain = s;
    CifrarCadena(s, "k", s);
    EXPECT_EQ(s, CifrarCadena(plain, "k"));
    DescifrarCadena(s, "k", s);
    EXPECT_EQ(s, plain);

    std::string holder = "[" + CifrarCadena(plain, "k") + "]";
    DescifrarCadena(std::string_view(holder).substr(1, holder.size() - 2), "k", holder);
    EXPECT_EQ(holder, plain);
}

TEST(Envelope, FailureLeavesTheResultStringEmpty) {
    std::string result = "texto anterior";
    EXPECT_THROW(DescifrarCadena("no es base64 *", "k", result), EReadError);
    EXPECT_EQ(result, "");
    result = "texto anterior";
    EXPECT_THROW(DescifrarCadena(Text(Header(17) + std::string(16, 'x')), "k", result), EDamagedText);
    EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace velvarin
