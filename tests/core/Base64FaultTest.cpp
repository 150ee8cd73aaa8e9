// Finding where a text stops being Base64: the character, its line and
// column, and why; exactly for the texts the decoder refuses.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "codec/Base64Fault.h"

namespace velvarin {
namespace {

using Kind = Base64Fault::Kind;

TEST(Base64Fault, NamesTheCharacterAndWhereItIs) {
    const struct {
        const char* what;
        std::string text;
        std::optional<Base64Fault> fault;
    } cases[] = {
        {"Base64", "Zm9vYg==\r\n", std::nullopt},
        {"empty", "", std::nullopt},
        {"only white space", " \r\n\t", std::nullopt},
        {"a character outside the alphabet", "AAAA#AAA", Base64Fault{Kind::InvalidCharacter, "#", 4, 1, 5}},
        {"on a later line, after CR LF", "AAAA\r\nAAAA\r\nAA-A", Base64Fault{Kind::InvalidCharacter, "-", 14, 3, 3}},
        {"after LF alone", "AAAA\nAAAA\n\nA\x01", Base64Fault{Kind::InvalidCharacter, "\x01", 12, 4, 2}},
        {"a two-byte character", "AAAA\xC3\xB1" "AA", Base64Fault{Kind::InvalidCharacter, "\xC3\xB1", 4, 1, 5}},
        {"a four-byte character", "A\xF0\x9F\x94\x91", Base64Fault{Kind::InvalidCharacter, "\xF0\x9F\x94\x91", 1, 1, 2}},
        {"a byte that starts no character", "AA\xFF" "A", Base64Fault{Kind::InvalidCharacter, "\xFF", 2, 1, 3}},
        // The lead byte's high bits say how long its sequence is, as for the
        // text's characters (charset/): the message then tells the byte.
        {"an overlong form", "AA\xC0\x80" "A", Base64Fault{Kind::InvalidCharacter, "\xC0\x80", 2, 1, 3}},
        {"a character cut short", "AA\xE2\x82" "A", Base64Fault{Kind::InvalidCharacter, "\xE2", 2, 1, 3}},
        {"a character cut short by the end", "AA\xE2\x82", Base64Fault{Kind::InvalidCharacter, "\xE2", 2, 1, 3}},
        {"a byte-order mark", "\xEF\xBB\xBF" "AAAA", Base64Fault{Kind::InvalidCharacter, "\xEF\xBB\xBF", 0, 1, 1}},
        {"fill after a whole group", "AAAA=", Base64Fault{Kind::MisplacedFill, "=", 4, 1, 5}},
        {"fill after one character", "AAAAA=", Base64Fault{Kind::MisplacedFill, "=", 5, 1, 6}},
        {"one fill too many", "AAA==", Base64Fault{Kind::MisplacedFill, "=", 4, 1, 5}},
        {"a third fill", "AA===", Base64Fault{Kind::MisplacedFill, "=", 4, 1, 5}},
        {"data after the fill", "AA==\r\nAAAA", Base64Fault{Kind::DataAfterFill, "A", 6, 2, 1}},
        {"data between two fills", "AA=A=", Base64Fault{Kind::DataAfterFill, "A", 3, 1, 4}},
        {"cut inside a group", "AAAA\r\nAA\r\n", Base64Fault{Kind::CutGroup, "A", 7, 2, 2}},
        {"a group of one", "AAAAB", Base64Fault{Kind::CutGroup, "B", 4, 1, 5}},
        {"fill missing", "AAAAAA=", Base64Fault{Kind::CutGroup, "=", 6, 1, 7}},
        {"fill bits set, two characters", "AAAAAB==", Base64Fault{Kind::FillBitsSet, "B", 5, 1, 6}},
        {"fill bits set, three characters", "AAB=", Base64Fault{Kind::FillBitsSet, "B", 2, 1, 3}},
        {"the first fault counts", "A#A*", Base64Fault{Kind::InvalidCharacter, "#", 1, 1, 2}},
    };
    for (const auto& c : cases) {
        // The one-call form on the whole text must give exactly the expected fault, kind and place
        // included.
        EXPECT_EQ(FindBase64Fault(c.text), c.fault) << c.what;
        // The finder and the decoder must agree: a text has a fault exactly when Decode refuses
        // it.
        EXPECT_EQ(!c.fault.has_value(), test::Decode(c.text).has_value()) << c.what << ": the decoder disagrees";
        // Byte by byte, the same.
        Base64FaultFinder finder;
        for (const char ch : c.text) finder.Feed(std::string_view(&ch, 1));
        // Finish gives the first fault of all that was fed, or none.
        EXPECT_EQ(finder.Finish(), c.fault) << c.what << ", byte by byte";
    }
}

// Every text one character away from a sound one: refused by the decoder
// exactly when a fault is found.
TEST(Base64Fault, AgreesWithTheDecoder) {
    // Valid texts with two fills, one fill, no fill, and three lines ending without CR LF.
    const std::string sound[] = {"Zm9vYg==\r\n", "Zm9vYmE=\r\n", "Zm9v\r\n", "QUJD\r\nREVG\r\nRw=="};
    // Alphabet characters, the fill, the four blanks, a character outside the alphabet, a zero
    // byte and a byte above 127.
    const char replacements[] = {'A', 'B', 'Q', 'g', '/', '=', ' ', '\r', '\n', '#', '\0', '\x80'};
    for (const std::string& text : sound) {
        for (std::size_t at = 0; at <= text.size(); ++at) {
            for (const char r : replacements) {
                // Three edits at each place: r put in before `at`, r in place of the character at
                // `at` (the text unchanged when `at` is the end), and the text cut at `at`. For
                // "Zm9v\r\n" with at = 2 and r = '#', these give "Zm#9v\r\n", "Zm#v\r\n" and "Zm".
                for (const std::string& changed : {text.substr(0, at) + r + text.substr(at),
                                                   at < text.size() ? text.substr(0, at) + r + text.substr(at + 1) : text,
                                                   text.substr(0, at)}) {
                    // Only agreement is checked here; which fault is found is left to the cases
                    // above.
                    EXPECT_EQ(FindBase64Fault(changed).has_value(), !test::Decode(changed).has_value())
                        << testing::PrintToString(changed);
                }
            }
        }
    }
}

}  // namespace
}  // namespace velvarin
