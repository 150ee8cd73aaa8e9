// The age format as this program writes and reads it: round trips in both
// forms, the shape of what it writes, and what a wrong passphrase or an
// altered text gives, down to the plain text given out before a failure.
#include <gtest/gtest.h>

#include "AgeTestSupport.h"
#include "TestSupport.h"
#include "age/Header.h"
#include "codec/CodecPath.h"

namespace velvarin::test {
namespace {

// scrypt at its lightest, for the many texts below; one test holds the
// program to its real work factor.
constexpr int kLightWork = 1;
constexpr std::size_t kChunk = age::kChunkBytes;

std::string Plain(std::size_t size) { return RandomString(size, 1); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return lines;
}

std::size_t HeaderSize(const std::string& binary) { return binary.find("\n--- ") + 5 + 43 + 1; }

TEST(Age, RoundTripsInBothFormsWholeAndInPieces) {
    for (const std::size_t size : {0ul, 1ul, 47ul, 48ul, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk, 200000ul}) {
        const std::string plain = Plain(size);
        for (const age::Form form : {age::Form::Armored, age::Form::Binary}) {
            SCOPED_TRACE(std::to_string(size) + (form == age::Form::Armored ? " bytes, armored" : " bytes, binary"));
            const std::string whole = age::Encrypt(plain, "contraseña", form, kLightWork);
            EXPECT_EQ(age::Decrypt(whole, "contraseña"), plain);

            // Small pieces and rooms, and pieces that hold whole chunks with
            // rooms for one chunk's text and not two.
            for (const auto& [piece, room] : {std::pair{1000, 333}, std::pair{150000, 100000}}) {
                age::Encryptor encryptor("contraseña", form, kLightWork);
                const std::string pieced = RunEncryptor(encryptor, plain, piece, room);
                age::Decryptor decryptor("contraseña");
                const DecryptRun run = RunDecryptor(decryptor, pieced, 777, 100);
                EXPECT_EQ(NameOf(run.outcome), "success") << run.message;
                EXPECT_EQ(run.released, plain);
            }
        }
    }
}

// One chunk for every 64 KiB begun, and one for the empty text: each adds
// its 16-byte tag behind the header and the 16-byte nonce.
TEST(Age, BinaryTextsCarryOneTaggedChunkPer64KiB) {
    for (const auto& [size, chunks] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 1}, {1, 1}, {kChunk - 1, 1}, {kChunk, 1}, {kChunk + 1, 2}, {3 * kChunk, 3}}) {
        const std::string binary = age::Encrypt(Plain(size), "k", age::Form::Binary, kLightWork);
        EXPECT_EQ(binary.size(), HeaderSize(binary) + 16 + size + 16 * chunks) << size;
    }
}

TEST(Age, BinaryHeaderIsOnePassphraseStanza) {
    const std::string binary = age::Encrypt("hola", "k", age::Form::Binary, 7);
    const std::vector<std::string> lines = Lines(binary.substr(0, HeaderSize(binary)));
    ASSERT_EQ(lines.size(), 4u);  // version, stanza, body, MAC
    EXPECT_EQ(lines[0], "age-encryption.org/v1");
    EXPECT_TRUE(lines[1].starts_with("-> scrypt ")) << lines[1];
    EXPECT_EQ(lines[1].size(), 10 + 22 + 2);  // a 16-byte salt, work factor 7
    EXPECT_TRUE(lines[1].ends_with(" 7")) << lines[1];
    EXPECT_EQ(lines[2].size(), 43u);  // the file key sealed: 32 bytes
    EXPECT_TRUE(lines[3].starts_with("--- "));
    EXPECT_EQ(lines[3].size(), 4u + 43);
}

TEST(Age, ArmoredTextIsLinesOf64BetweenBeginAndEndWithLfOnly) {
    for (const std::size_t size : {0ul, 5ul, kChunk + 1}) {
        const std::string armored = age::Encrypt(Plain(size), "k", age::Form::Armored, kLightWork);
        EXPECT_EQ(armored.find('\r'), std::string::npos);
        ASSERT_TRUE(armored.ends_with("\n"));
        const std::vector<std::string> lines = Lines(armored.substr(0, armored.size() - 1));
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.front(), "-----BEGIN AGE ENCRYPTED FILE-----");
        EXPECT_EQ(lines.back(), "-----END AGE ENCRYPTED FILE-----");
        for (std::size_t i = 1; i + 2 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 64u) << i;
        const std::string& last = lines[lines.size() - 2];
        EXPECT_GE(last.size(), 4u);
        EXPECT_LE(last.size(), 64u);
        EXPECT_EQ(last.size() % 4, 0u);
    }
}

// The armor's lines are the codec's, on whichever path it takes: a text
// written on each path reads on each, whole and in pieces that cut its lines.
TEST(Age, ArmorWrittenOnEveryCodecPathReadsOnEveryOther) {
    const std::string plain = Plain(3 * kChunk + 5);
    for (const CodecPath writer : SupportedCodecPaths()) {
        std::string text;
        {
            const ScopedCodecPath scoped(writer);
            text = age::Encrypt(plain, "k", age::Form::Armored, kLightWork);
        }
        for (const CodecPath reader : SupportedCodecPaths()) {
            SCOPED_TRACE(std::string(CodecPathName(writer)) + " to " + CodecPathName(reader));
            const ScopedCodecPath scoped(reader);
            age::Decryptor decryptor("k");
            const DecryptRun run = RunDecryptor(decryptor, text, 1000, 70000);
            EXPECT_EQ(NameOf(run.outcome), "success") << run.message;
            EXPECT_EQ(run.released, plain);
        }
    }
}

TEST(Age, EncryptsAtWorkFactor18AndReadsItBack) {
    const std::string binary = age::Encrypt("hola", "secreta", age::Form::Binary);
    EXPECT_TRUE(Lines(binary)[1].ends_with(" 18")) << Lines(binary)[1];
    EXPECT_EQ(age::Decrypt(binary, "secreta"), "hola");
}

TEST(Age, TheSameTextTwiceGivesTwoDifferentTexts) {
    EXPECT_NE(age::Encrypt("hola", "k", age::Form::Binary, kLightWork),
              age::Encrypt("hola", "k", age::Form::Binary, kLightWork));
}

TEST(Age, AWrongPassphraseGivesNothingAndSaysSo) {
    const std::string text = age::Encrypt(Plain(1000), "correcta", age::Form::Armored, kLightWork);
    age::Decryptor decryptor("incorrecta");
    const DecryptRun run = RunDecryptor(decryptor, text);
    EXPECT_EQ(NameOf(run.outcome), "no match");
    EXPECT_EQ(run.message, "La clave no es correcta para este texto.");
    EXPECT_EQ(run.released, "");
}

// An altered binary text of three chunks (two full, one of 100 bytes): what
// fails, and how much plain text went out before the failure. Each chunk
// stands on its own check, so the chunks before the altered one go out.
TEST(Age, AlteredTextsFailWhereTheyWereAlteredAfterGivingOutOnlySoundChunks) {
    const std::string plain = Plain(2 * kChunk + 100);
    const std::string text = age::Encrypt(plain, "k", age::Form::Binary, kLightWork);
    const std::size_t header = HeaderSize(text);
    const std::size_t payload = header + 16;  // after the nonce
    const std::size_t sealed = kChunk + 16;
    const auto flip = [&](std::size_t at) {
        std::string altered = text;
        altered[at] ^= 0x01;
        return altered;
    };
    // Another character of the Base64 alphabet, where the header holds Base64.
    const auto change = [&](std::size_t at) {
        std::string altered = text;
        altered[at] = altered[at] == 'A' ? 'B' : 'A';
        return altered;
    };
    struct Case {
        const char* what;
        std::string text;
        Outcome outcome;
        std::size_t released;
    };
    const Case cases[] = {
        {"the version line", flip(3), Outcome::HeaderFailure, 0},
        {"the salt", change(text.find("scrypt ") + 8), Outcome::NoMatch, 0},
        {"the sealed file key", change(text.find('\n', 30) + 5), Outcome::NoMatch, 0},
        {"the MAC", change(header - 10), Outcome::HmacFailure, 0},
        {"the nonce", flip(header + 3), Outcome::PayloadFailure, 0},
        {"the first chunk", flip(payload + 100), Outcome::PayloadFailure, 0},
        {"the second chunk's tag", flip(payload + 2 * sealed - 1), Outcome::PayloadFailure, kChunk},
        {"the last chunk", flip(text.size() - 20), Outcome::PayloadFailure, 2 * kChunk},
        {"cut inside the header", text.substr(0, header - 1), Outcome::HeaderFailure, 0},
        {"cut after the header", text.substr(0, header), Outcome::HeaderFailure, 0},
        {"cut inside the nonce", text.substr(0, header + 8), Outcome::HeaderFailure, 0},
        {"no chunk", text.substr(0, payload), Outcome::PayloadFailure, 0},
        {"the last chunk dropped", text.substr(0, payload + 2 * sealed), Outcome::PayloadFailure, 2 * kChunk},
        {"cut inside the last chunk", text.substr(0, text.size() - 1), Outcome::PayloadFailure, 2 * kChunk},
        {"a byte added", text + "x", Outcome::PayloadFailure, 2 * kChunk},
        {"two chunks swapped",
         text.substr(0, payload) + text.substr(payload + sealed, sealed) + text.substr(payload, sealed) +
             text.substr(payload + 2 * sealed),
         Outcome::PayloadFailure, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        age::Decryptor decryptor("k");
        const DecryptRun run = RunDecryptor(decryptor, c.text, 5000, 4096);
        EXPECT_EQ(NameOf(run.outcome), NameOf(c.outcome)) << run.message;
        EXPECT_EQ(run.released, plain.substr(0, c.released));
        if (c.outcome != Outcome::NoMatch) {
            EXPECT_EQ(run.message, "El texto cifrado está dañado o ha sido modificado.");
        }
    }
}

TEST(Age, AFailedWholeDecryptionLeavesTheResultEmpty) {
    std::string text = age::Encrypt(Plain(2 * kChunk), "k", age::Form::Binary, kLightWork);
    text.back() ^= 1;
    std::string result = "lo que había";
    EXPECT_THROW(age::Decrypt(text, "k", result), age::EDamaged);
    EXPECT_EQ(result, "");
}

// The passphrase stanza's work factor: 1 to 22 taken, more refused before
// scrypt would run (2^23 would take 8 GiB), malformed ones a damaged header.
TEST(Age, WorkFactorsAbove22AreRefusedUnread) {
    const std::string text = age::Encrypt("hola", "k", age::Form::Binary, 9);
    const std::size_t at = text.find(" 9\n");
    for (const char* workFactor : {"23", "99", "123456789012345678901234567890"}) {
        const std::string altered = text.substr(0, at + 1) + workFactor + text.substr(at + 2);
        try {
            age::Decrypt(altered, "k");
            ADD_FAILURE() << workFactor << " taken";
        } catch (const age::EWorkFactorTooHigh& e) {
            EXPECT_NE(std::string(e.what()).find("2^22"), std::string::npos) << e.what();
        }
    }
    const std::string header = text.substr(0, HeaderSize(text));
    for (const auto& [workFactor, taken] : std::vector<std::pair<std::string, bool>>{
             {"22", true}, {"1", true}, {"0", false}, {"09", false}, {"+9", false}, {"9a", false}, {"", false}}) {
        SCOPED_TRACE(workFactor);
        const std::string altered = header.substr(0, at + 1) + workFactor + header.substr(at + 2);
        if (taken) {
            EXPECT_EQ(age::ReadScryptStanza(age::ParseHeader(altered))->workFactor, std::stoi(workFactor));
        } else {
            EXPECT_THROW(age::ReadScryptStanza(age::ParseHeader(altered)), age::EDamaged);
        }
    }
}

// As a text box gives them back: CR LF line ends, blank lines around.
TEST(Age, ArmoredTextsReadWithCrLfAndBlankLinesAround) {
    const std::string plain = Plain(3000);
    const std::string armored = age::Encrypt(plain, "k", age::Form::Armored, kLightWork);
    std::string crlf;
    for (const char c : armored) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(age::Decrypt(crlf, "k"), plain);
    EXPECT_EQ(age::Decrypt("\n  \r\n" + armored + "\n\n", "k"), plain);
    EXPECT_THROW(age::Decrypt("x" + armored, "k"), age::EArmor);
}

TEST(Age, KindOfTextTellsArmoredBinaryAndLegacyApart) {
    const std::pair<std::string, age::TextKind> cases[] = {
        {"-----BEGIN AGE ENCRYPTED FILE-----\n", age::TextKind::Armored},
        {" \r\n\t-----BEGIN AGE", age::TextKind::Armored},
        {"-----BEGIN PGP MESSAGE-----", age::TextKind::Armored},  // not legacy Base64 either: armor says why
        {"age-encryption.org/v1\n-> scrypt", age::TextKind::Binary},
        {"age-encryption.org/v2\n", age::TextKind::Binary},
        {"AAAAAA==\r\n", age::TextKind::NotAge},
        {"YWdl", age::TextKind::NotAge},
        {"age", age::TextKind::NotAge},
        {"", age::TextKind::NotAge},
        {"   \n", age::TextKind::NotAge},
    };
    for (const auto& [start, kind] : cases) EXPECT_EQ(age::KindOfText(start), kind) << start;
}

}  // namespace
}  // namespace velvarin::test
