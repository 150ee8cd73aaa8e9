// The rules the front end owns for both programs: what a typed key becomes in
// each format, which format a text is in, and the checked decryption that
// recovers only when asked.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "envelope/Envelope.h"
#include "error/Error.h"
#include "frontend/Format.h"
#include "frontend/Keys.h"
#include "frontend/Operations.h"
#if VELVARIN_HAVE_AGE
#include "age/Age.h"
#endif

namespace velvarin::frontend {
namespace {

TEST(Keys, EachFormatTakesTheTypedKeyItsOwnWay) {
    const struct {
        Format format;
        std::string typed;
        std::string bytes;
    } cases[] = {
        // Windows-1252, one byte a character, a line break as it is.
        {Format::Velvarin, "a\nb\xE2\x82\xAC", "a\nb\x80"},
        {Format::Velvarin, "clave \xC3\xB1", "clave \xF1"},
        {Format::Velvarin, "a\r\nb", "a\r\nb"},
        // UTF-8 as typed, every character.
        {Format::Age, "clave \xC3\xB1 \xC5\x91 \xE2\x9C\x93", "clave \xC3\xB1 \xC5\x91 \xE2\x9C\x93"},
        {Format::Age, "a\r\nb", "a\r\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(KeyBytes(c.format, c.typed).View(), c.bytes);
    }
}

TEST(Keys, VelvarinsFormatRefusesWhatWindows1252CannotHold) {
    try {
        KeyBytes(Format::Velvarin, "cl\xC5\x91ve");  // ő
        FAIL() << "no failure";
    } catch (const EUnrepresentableCharacter& e) {
        EXPECT_EQ(e.codePoint, 0x151u);
        EXPECT_EQ(e.position, 3u);
    }
    EXPECT_THROW(KeyBytes(Format::Velvarin, "\xFF"), EInvalidUtf8);
    // age takes bytes as they come.
    EXPECT_EQ(KeyBytes(Format::Age, "\xFF").View(), "\xFF");
}

TEST(Format, IsToldByTheTextsStart) {
    const std::string armorBegin = "-----BEGIN AGE ENCRYPTED FILE-----\n";
    const struct {
        const char* name;
        std::string text;
        Format format;
    } cases[] = {
        {"empty", "", Format::Velvarin},
        {"Base64", "QUFBQUFB\r\n", Format::Velvarin},
        {"armor", armorBegin, Format::Age},
        {"armor after blank lines", "\n \t\r\n" + armorBegin, Format::Age},
        {"binary age", "age-encryption.org/v1\n", Format::Age},
        {"binary age after a space", " age-encryption.org/v1\n", Format::Velvarin},
        {"armor at the look-ahead's last byte", std::string(kFormatLookAhead - 1, ' ') + "-", Format::Age},
        {"armor beyond the look-ahead", std::string(kFormatLookAhead, ' ') + armorBegin, Format::Velvarin},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOfText(c.text), c.format) << c.name;
}

TEST(Operations, DecryptChecksAndRecoversOnlyWhenAsked) {
    const SecretBytes key = KeyBytes(Format::Velvarin, "clave");
    const std::string plain(37, 'a');  // a last block with zero fill to check
    const std::string text = Encrypt(Format::Velvarin, plain, key);
    EXPECT_EQ(text, CifrarCadena(plain, "clave"));

    std::string result;
    Decrypt(Format::Velvarin, text, key, result);
    EXPECT_EQ(result, plain);
    EXPECT_FALSE(Recover(text, key, result).has_value());
    EXPECT_EQ(result, plain);

    const SecretBytes otherKey = KeyBytes(Format::Velvarin, "otra");
    try {
        Decrypt(Format::Velvarin, text, otherKey, result);
        FAIL() << "no failure";
    } catch (const ETextCheckFailed& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::FailedCheck);
        EXPECT_TRUE(result.empty());
    }
    std::string expected;
    const std::optional<TextFault> fault = RecoverPlainText(text, "otra", expected);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(Recover(text, otherKey, result), fault);
    EXPECT_EQ(result, expected);
}

#if VELVARIN_HAVE_AGE
TEST(Operations, DecryptOpensAgeAndTellsItsFailuresByKind) {
    const std::string text = age::Encrypt("hola", "clave", age::Form::Armored, 1);
    std::string result;
    Decrypt(Format::Age, text, KeyBytes(Format::Age, "clave"), result);
    EXPECT_EQ(result, "hola");
    try {
        Decrypt(Format::Age, text, KeyBytes(Format::Age, "otra"), result);
        FAIL() << "no failure";
    } catch (const Error& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::WrongKey);
        EXPECT_FALSE(e.Hint().empty());
        EXPECT_TRUE(result.empty());
    }
}
#endif

}  // namespace
}  // namespace velvarin::frontend
