// The rules the front end owns for both programs: what a typed key becomes in
// each format, which format a text is in, and the checked decryption that
// recovers only when asked.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "envelope/Envelope.h"
#include "error/Error.h"
#include "frontend/AgeTexts.h"
#include "frontend/Format.h"
#include "frontend/Keys.h"
#include "frontend/Operations.h"
#include "frontend/QuoteMarks.h"
#if VELVARIN_HAVE_AGE
#include "age/Age.h"
#endif

namespace velvarin::frontend {
namespace {

// Velvarin's format converts the typed key to Windows-1252 without touching its line ends, while
// age uses the typed UTF-8 unchanged.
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
        // KeyBytes returns SecretBytes, and View exposes its bytes for the comparison.
        EXPECT_EQ(KeyBytes(c.format, c.typed).View(), c.bytes);
    }
}

TEST(Keys, VelvarinsFormatRefusesWhatWindows1252CannotHold) {
    try {
        KeyBytes(Format::Velvarin, "cl\xC5\x91ve");  // ő
        FAIL() << "no failure";
    } catch (const EUnrepresentableCharacter& e) {
        EXPECT_EQ(e.codePoint, 0x151u);
        // The position counts characters c, l, ő, so ő is the third.
        EXPECT_EQ(e.position, 3u);
    }
    // Velvarin's format rejects malformed UTF-8 outright, rather than reporting an unrepresentable
    // character.
    EXPECT_THROW(KeyBytes(Format::Velvarin, "\xFF"), EInvalidUtf8);
    // age takes bytes as they come.
    EXPECT_EQ(KeyBytes(Format::Age, "\xFF").View(), "\xFF");
}

// Only the first kFormatLookAhead bytes are examined: blank space before an armor is skipped, but
// the binary header must start at the first byte, and anything else, the empty text included, is
// Velvarin's.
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

// Unlike FormatOfText, the whole text is searched, so a BOM, a surrounding mail or quote marks
// still give age, as long as both the begin and end lines are present.
TEST(Format, OfAWholeTextIsAgeWhereAnArmorStandsAnywhereInIt) {
    const std::string armor = "-----BEGIN AGE ENCRYPTED FILE-----\nQUJD\n-----END AGE ENCRYPTED FILE-----\n";
    const struct {
        const char* name;
        std::string text;
        Format format;
    } cases[] = {
        {"armor", armor, Format::Age},
        {"binary age", "age-encryption.org/v1\n", Format::Age},
        {"armor after a BOM", "\xEF\xBB\xBF" + armor, Format::Age},
        {"armor beyond the look-ahead, in a mail", "Hola:\n" + std::string(kFormatLookAhead, ' ') + armor + "Ana\n",
         Format::Age},
        {"armor quoted", "> " + armor, Format::Age},
        {"a begin line alone", "> -----BEGIN AGE ENCRYPTED FILE-----\nQUJD\n", Format::Velvarin},
        {"quoted Base64", "> QUFBQUFB\r\n", Format::Velvarin},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOfWholeText(c.text), c.format) << c.name;
}

// The quote marks that begin a line become spaces, wherever the pieces of
// the text are cut; any other '>' stays for the Base64 reader to refuse.
TEST(QuoteMarks, BlankTheMarksThatBeginALineInEveryPiece) {
    const struct {
        const char* name;
        std::string text;
        std::string blanked;
    } cases[] = {
        {"quoted once", "> QUJD\r\n> RUZH\r\n", "  QUJD\r\n  RUZH\r\n"},
        {"quoted twice", "> > QUJD\n>> RUZH\n", "    QUJD\n   RUZH\n"},
        {"a lone mark on an empty line", "> QUJD\n>\n> RUZH", "  QUJD\n \n  RUZH"},
        {"after blanks, CR alone", "  >\t> QUJD\r> RUZH", "   \t  QUJD\r  RUZH"},
        {"inside a line, or after its first character", "QU>JD\nQ> UJD\n", "QU>JD\nQ> UJD\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithoutQuoteMarks(c.text), c.blanked);
        // Every piece length from one byte to the whole text cuts the text at every place,
        // including between a mark and its line break, so QuoteMarks must carry the state of the
        // line from one Blank call to the next.
        for (std::size_t piece = 1; piece <= c.text.size(); ++piece) {
            std::string text = c.text;
            QuoteMarks marks;
            for (std::size_t at = 0; at < text.size(); at += piece) {
                marks.Blank(text.data() + at, std::min(piece, text.size() - at));
            }
            EXPECT_EQ(text, c.blanked) << "pieces of " << piece;
        }
    }
    EXPECT_EQ(WithoutQuoteMarks("QUJD\r\n"), std::nullopt);  // never quoted: nothing to copy
}

TEST(Operations, AQuotedTextOfVelvarinsFormatDecryptsAndRecovers) {
    const SecretBytes key = KeyBytes(Format::Velvarin, "clave");
    const std::string plain(200, 'a');
    const std::string text = Encrypt(Format::Velvarin, plain, key);
    std::string quoted;
    for (std::size_t at = 0; at < text.size();) {
        // The split is made at each '\n', so the loop depends on the encrypted text's last line
        // ending in one.
        const std::size_t end = text.find('\n', at) + 1;
        quoted += (at == 0 ? "> " : ">> ") + text.substr(at, end - at);
        at = end;
    }
    std::string result;
    Decrypt(Format::Velvarin, quoted, key, result);
    EXPECT_EQ(result, plain);
    // Recover reports no fault on a text that checks, and writes the same plain text as Decrypt.
    EXPECT_FALSE(Recover(quoted, key, result).has_value());
    EXPECT_EQ(result, plain);
    // A mark inside a line is no quote mark: the text is not Base64.
    quoted.insert(10, ">");
    EXPECT_THROW(Decrypt(Format::Velvarin, quoted, key, result), ENotBase64);
}

TEST(Operations, DecryptChecksAndRecoversOnlyWhenAsked) {
    const SecretBytes key = KeyBytes(Format::Velvarin, "clave");
    const std::string plain(37, 'a');  // a last block with zero fill to check
    const std::string text = Encrypt(Format::Velvarin, plain, key);
    // Encrypt, given the key converted by KeyBytes, must produce the same text as CifrarCadena
    // given the typed key.
    EXPECT_EQ(text, CifrarCadena(plain, "clave"));

    std::string result;
    Decrypt(Format::Velvarin, text, key, result);
    EXPECT_EQ(result, plain);
    EXPECT_FALSE(Recover(text, key, result).has_value());
    EXPECT_EQ(result, plain);

    const SecretBytes otherKey = KeyBytes(Format::Velvarin, "otra");
    try {
        // A wrong key fails the check: Decrypt throws ETextCheckFailed of kind FailedCheck and
        // leaves result empty rather than partly written.
        Decrypt(Format::Velvarin, text, otherKey, result);
        FAIL() << "no failure";
    } catch (const ETextCheckFailed& e) {
        EXPECT_EQ(e.Kind(), ErrorKind::FailedCheck);
        EXPECT_TRUE(result.empty());
    }
    std::string expected;
    // RecoverPlainText, given the typed key, provides the expected fault and text, and Recover,
    // given the converted key, must match both.
    const std::optional<TextFault> fault = RecoverPlainText(text, "otra", expected);
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(Recover(text, otherKey, result), fault);
    EXPECT_EQ(result, expected);
}

#if VELVARIN_HAVE_AGE
TEST(Operations, DecryptOpensAgeAndTellsItsFailuresByKind) {
    // The last argument is the work factor, the value that WorkFactorOfText reads back; 1 keeps
    // each test's key derivation small.
    const std::string text = age::Encrypt("hola", "clave", age::Form::Armored, 1);
    std::string result;
    Decrypt(Format::Age, text, KeyBytes(Format::Age, "clave"), result);
    EXPECT_EQ(result, "hola");
    try {
        Decrypt(Format::Age, text, KeyBytes(Format::Age, "otra"), result);
        FAIL() << "no failure";
    } catch (const Error& e) {
        // For age a wrong key is reported as WrongKey with a hint, not as a failed check.
        EXPECT_EQ(e.Kind(), ErrorKind::WrongKey);
        EXPECT_FALSE(e.Hint().empty());
        EXPECT_TRUE(result.empty());
    }
}

// A mangled armor decrypts through its repair; a text the repair cannot
// read, or whose repair fails, gives the failure of a strict reading.
TEST(Operations, DecryptRepairsAnArmorOnlyWhereTheStrictReadingFailsOnIt) {
    const std::string plain = "hola, adi\xC3\xB3s";
    const std::string text = age::Encrypt(plain, "clave", age::Form::Armored, 1);
    const SecretBytes key = KeyBytes(Format::Age, "clave");
    std::string joined = text, quoted = "> " + text;
    std::erase(joined, '\n');
    // Each '\n' except the final one gains "> " after it, because the loop stops when the '\n' is
    // the text's last byte.
    for (std::size_t at = quoted.find('\n'); at + 1 < quoted.size(); at = quoted.find('\n', at + 1)) {
        quoted.insert(at + 1, "> ");
    }
    std::string result;
    // These cover lines joined into one, quoted lines, a UTF-8 BOM, and a mail written around the
    // armor, and each must still be read as age and decrypt.
    for (const std::string& mangled : {joined, quoted, "\xEF\xBB\xBF" + text, "Hola:\n\n" + text + "Ana\n"}) {
        ASSERT_EQ(FormatOfWholeText(mangled), Format::Age);
        Decrypt(Format::Age, mangled, key, result);
        EXPECT_EQ(result, plain) << mangled;
    }
    std::string changed = joined;
    // Swapping 'A' and 'B' guarantees the character changes, whichever one it was.
    changed[60] = changed[60] == 'A' ? 'B' : 'A';
    const std::pair<std::string, ErrorKind> refused[] = {
        {changed, ErrorKind::DamagedText},             // repaired, then caught by the authentication
        {text + text, ErrorKind::DamagedText},         // two armors: no repair, the strict failure
        {joined, ErrorKind::WrongKey},                 // with another key
    };
    for (const auto& [mangled, kind] : refused) {
        try {
            // Only the WrongKey case uses another key; the two damaged texts are tried with the
            // right one, so their failure comes from the text.
            Decrypt(Format::Age, mangled, KeyBytes(Format::Age, kind == ErrorKind::WrongKey ? "otra" : "clave"), result);
            ADD_FAILURE() << "no failure: " << mangled;
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), kind) << mangled;
            EXPECT_TRUE(result.empty());
        }
    }
}

TEST(AgeTexts, TheWorkFactorIsReadFromAMangledTextAndACostlyOneIsDescribed) {
    std::string joined = age::Encrypt("hola", "clave", age::Form::Armored, 3);
    std::erase(joined, '\n');
    // The work factor is still found after the line breaks are removed, and a Base64 text of
    // Velvarin's format has none.
    EXPECT_EQ(WorkFactorOfText(joined), 3);
    EXPECT_EQ(WorkFactorOfText("QUJD\r\n"), std::nullopt);
    EXPECT_FALSE(IsCostly(20));
    // The line between costly and not lies between work factors 20 and 21.
    EXPECT_TRUE(IsCostly(21));
    for (const int workFactor : {21, 22}) {
        const std::string sentence = CostlyTextSentence(workFactor);
        // The memory is 2^(workFactor − 20) GiB: 2 GiB at 21 and 4 GiB at 22.
        const std::string start = "Este texto pide " + std::to_string(1 << (workFactor - 20)) + " GiB de memoria y unos ";
        EXPECT_TRUE(sentence.starts_with(start)) << sentence;
        EXPECT_TRUE(sentence.ends_with(" segundos para comprobar la clave.")) << sentence;
        // stoi reads the seconds figure that begins right after the fixed start and stops at the
        // space that follows it.
        EXPECT_GE(std::stoi(sentence.substr(start.size())), 2) << sentence;
    }
}
#endif

}  // namespace
}  // namespace velvarin::frontend
