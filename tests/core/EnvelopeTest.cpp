// The encrypted text format and the two text operations.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"

namespace velvarin {
namespace {

// The encrypted bytes behind an encrypted text.
std::string Bytes(const std::string& encrypted) {
    TStringStream out;
    Base64Decode(encrypted, out);
    return out.DataString();
}

std::string Text(const std::string& bytes) {
    return Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string Header(std::uint32_t v) {
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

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
        const std::string bytes = Bytes(encrypted);
        EXPECT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(bytes.substr(0, 4), Header(c.length));
        EXPECT_EQ(encrypted.size(), Base64EncodedSize(c.bytes));
        EXPECT_EQ(encrypted.size() - 2 * ((c.chars + 63) / 64), c.chars);
    }
    // 17 bytes: the second block enciphers the 17th byte and 15 zeros.
    const std::string seventeen = Bytes(CifrarCadena(std::string(16, 'a') + "b", "k"));
    EXPECT_EQ(seventeen.substr(20), Bytes(CifrarCadena("b" + std::string(15, '\0'), "k")).substr(4));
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

TEST(Envelope, WrongKeyGivesATextOfTheRightLength) {
    const std::string text = "Un texto secreto de 37 bytes exactos.";
    const std::string plain = DescifrarCadena(CifrarCadena(text, "buena"), "mala");
    EXPECT_EQ(plain.size(), text.size());
    EXPECT_NE(plain, text);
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

TEST(Envelope, BadEncryptedTexts) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // nullptr: the empty text comes back
    };
    const Case cases[] = {
        {"not Base64", "esto no es base64", "Stream read error"},
        {"empty", "", "Stream read error"},
        {"three bytes", Text("abc"), "Stream read error"},
        {"length 0, no blocks", Text(Header(0)), nullptr},
        {"negative length", Text(Header(0xFFFFFFFF) + std::string(16, 'x')), nullptr},
        {"most negative length", Text(Header(0x80000000)), nullptr},
        {"length with no blocks", Text(Header(1)), "El texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado"},
        {"largest length, no blocks", Text(Header(0x7FFFFFFF)), "incompleto o da\xC3\xB1" "ado"},
        {"length past the blocks", Text(Header(17) + std::string(16, 'x')), "indica 17 bytes y solo contiene 16"},
    };
    for (const Case& c : cases) {
        if (c.error == nullptr) {
            EXPECT_EQ(DescifrarCadena(c.text, "k"), "") << c.what;
            continue;
        }
        try {
            DescifrarCadena(c.text, "k");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
        }
    }
    EXPECT_THROW(DescifrarCadena("x", "k"), EReadError);
}

TEST(Envelope, BodyNotAMultipleOf16IsZeroFilled) {
    // 20 bytes of body: the last 4 are deciphered with 12 zero bytes behind.
    const std::string body = CifrarCadena(std::string(32, 'q'), "k");
    const std::string bytes = Bytes(body);
    const std::string cut = Header(20) + bytes.substr(4, 16) + bytes.substr(20, 4);
    const std::string plain = DescifrarCadena(Text(cut), "k");
    EXPECT_EQ(plain.size(), 20u);
    EXPECT_EQ(plain.substr(0, 16), std::string(16, 'q'));
}

// Observes the key material at the moment it is released.
std::string g_seen;
void Observe(const void* key, std::size_t keySize, const void* roundKeys, std::size_t roundKeysSize) {
    g_seen.assign(static_cast<const char*>(key), keySize);
    g_seen.append(static_cast<const char*>(roundKeys), roundKeysSize);
}

TEST(Envelope, KeyMaterialIsWipedOnEveryPath) {
    SetKeyWipeObserver(Observe);
    const std::string zeros(32 + 240, '\0');
    g_seen.clear();
    const std::string encrypted = CifrarCadena("texto", "una clave secreta");
    EXPECT_EQ(g_seen, zeros);
    g_seen.clear();
    DescifrarCadena(encrypted, "una clave secreta");
    EXPECT_EQ(g_seen, zeros);
    g_seen.clear();
    EXPECT_THROW(DescifrarCadena(Text(Header(99)), "una clave secreta"), EDamagedText);
    EXPECT_EQ(g_seen, zeros);
    SetKeyWipeObserver(nullptr);
}

}  // namespace
}  // namespace velvarin
