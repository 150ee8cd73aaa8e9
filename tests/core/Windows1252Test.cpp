// The 8-bit code page between Unicode and the encrypted texts' bytes.
#include <gtest/gtest.h>

#include "charset/Windows1252.h"
#include "error/Error.h"

namespace velvarin {
namespace {

// Each of the 256 bytes must map to a code point and back to itself, and the string of all 256
// must round trip through UTF-8 as well.
TEST(Windows1252, EveryByteMapsToACharacterAndBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = Windows1252ToCodePoint(static_cast<std::uint8_t>(b));
        EXPECT_EQ(CodePointToWindows1252(cp), b) << b;
        all += static_cast<char>(b);
    }
    // With LineEnds::Keep no line end is rewritten, so bytes 0x0A and 0x0D must come back exactly
    // where they were.
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all, LineEnds::Keep), LineEnds::Keep), all);
    // The defined high characters and the five undefined bytes.
    EXPECT_EQ(Windows1252ToCodePoint(0x80), U'\u20AC');
    EXPECT_EQ(Windows1252ToCodePoint(0x9F), U'\u0178');
    EXPECT_EQ(Windows1252ToCodePoint(0xF1), U'\u00F1');
    // The five undefined bytes map to the code point of the same number, which lets the loop above
    // round trip them too.
    for (std::uint8_t b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) EXPECT_EQ(Windows1252ToCodePoint(b), char32_t{b});
    EXPECT_EQ(CodePointToWindows1252(0x80), std::nullopt);  // U+0080 has no byte: 0x80 is the euro sign
}

TEST(Windows1252, SpanishTextAndLineEnds) {
    // With Convert, two UTF-8 bytes for ñ become the single byte 0xF1, LF becomes CR LF, and the
    // three-byte euro sign becomes 0x80.
    EXPECT_EQ(Utf8ToWindows1252("a\xC3\xB1o\n\xE2\x82\xAC", LineEnds::Convert), "a\xF1o\r\n\x80");
    const struct {
        const char* utf8;
        const char* bytes;
    } lines[] = {{"a\nb", "a\r\nb"}, {"a\r\nb", "a\r\nb"}, {"a\rb", "a\rb"}, {"\n\n", "\r\n\r\n"}, {"a\r", "a\r"}};
    for (auto [utf8, bytes] : lines) {
        EXPECT_EQ(Utf8ToWindows1252(utf8, LineEnds::Convert), bytes) << utf8;
        // With Keep these ASCII texts come back byte for byte, whatever their line ends.
        EXPECT_EQ(Utf8ToWindows1252(utf8, LineEnds::Keep), utf8);
    }
    // Back to UTF-8, only a CR LF pair becomes LF; a lone CR, including a trailing one, stays.
    EXPECT_EQ(Windows1252ToUtf8("a\r\nb\rc\r\n\r", LineEnds::Convert), "a\nb\rc\n\r");
    EXPECT_EQ(Windows1252ToUtf8("a\r\nb", LineEnds::Keep), "a\r\nb");
}

// The conversions pass eight ASCII bytes at a time: a character that needs a
// look converts the same wherever it falls in or across those words.
TEST(Windows1252, CharactersThatNeedALookAtEveryPlaceInALongText) {
    const struct {
        const char* utf8;
        const char* bytes;  // with line ends converted
    } specials[] = {{"\xC3\xB1", "\xF1"}, {"\n", "\r\n"}, {"\r\n", "\r\n"}, {"\xE2\x82\xAC", "\x80"}};
    for (const auto& special : specials) {
        // Moving the special character from offset 0 to 24 places it at every position within and
        // across three eight-byte words, and right at the end.
        for (std::size_t at = 0; at <= 24; ++at) {
            SCOPED_TRACE(testing::Message() << special.bytes << " at " << at);
            const std::string before(at, 'a'), after(24 - at, 'b');
            const std::string utf8 = before + special.utf8 + after, bytes = before + special.bytes + after;
            EXPECT_EQ(Utf8ToWindows1252(utf8, LineEnds::Convert), bytes);
            // Decoding gives LF for both "\n" and "\r\n", so the CR LF case expects a single LF
            // back.
            EXPECT_EQ(Windows1252ToUtf8(bytes, LineEnds::Convert), before + (special.utf8[0] == '\r' ? "\n" : special.utf8) + after);
            // The count is 24 ASCII characters plus the special one, except that "\r\n" counts as
            // two characters, giving 26.
            EXPECT_EQ(Utf8CharacterCount(utf8), 25 + (special.utf8[0] == '\r'));
            try {
                Utf8ToWindows1252(before + "\xC5\x91" + after, LineEnds::Keep);  // ő
                ADD_FAILURE();
            } catch (const EUnrepresentableCharacter& e) {
                // Positions count characters from one: ő after 'at' letters is character at + 1.
                EXPECT_EQ(e.position, at + 1);
            }
        }
    }
}

TEST(Windows1252, NamesACharacterItCannotHold) {
    try {
        // The position counts the input's characters: a, b, LF, ő gives 4, even though the LF
        // grows to two bytes once converted.
        Utf8ToWindows1252("ab\n\xC5\x91", LineEnds::Convert);  // ő, 4th character
        FAIL();
    } catch (const EUnrepresentableCharacter& e) {
        EXPECT_EQ(e.codePoint, U'\u0151');
        EXPECT_EQ(e.position, 4u);
        EXPECT_STREQ(e.what(), "El car\xC3\xA1" "cter \xC2\xAB\xC5\x91\xC2\xBB (U+0151) de la posici\xC3\xB3n 4 no existe en Windows-1252");
    }
    // A character beyond U+FFFF, four bytes in UTF-8, is refused the same way.
    EXPECT_THROW(Utf8ToWindows1252("\xF0\x9F\x98\x80", LineEnds::Keep), EUnrepresentableCharacter);  // emoji
}

TEST(Windows1252, RejectsInvalidUtf8) {
    // Each input breaks UTF-8 differently: a byte never allowed, a sequence cut off at the end, an
    // overlong encoding, a surrogate, a code point above U+10FFFF, and a lone continuation byte.
    for (const char* bad : {"\xFF", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"}) {
        EXPECT_THROW(Utf8ToWindows1252(bad, LineEnds::Keep), EInvalidUtf8) << bad;
    }
}

}  // namespace
}  // namespace velvarin
