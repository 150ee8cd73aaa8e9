// The Base64 text form: RFC 4648 vectors, 64-character CR LF lines, and what
// the decoder accepts and rejects; on every codec path the processor has.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "codec/Base64.h"
#include "codec/CodecPath.h"

namespace velvarin {
namespace {

std::string Encode(std::string_view s) { return Base64Encode(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()); }

using test::Decode;

class Base64 : public testing::TestWithParam<CodecPath> {
    test::ScopedCodecPath path_{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(EveryPath, Base64, testing::ValuesIn(SupportedCodecPaths()), test::ParamName());

TEST_P(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (auto [plain, b64] : cases) {
        EXPECT_EQ(Encode(plain), std::string(b64) + "\r\n");
        EXPECT_EQ(Decode(b64), plain);
    }
    EXPECT_EQ(Encode(""), "");
}

TEST_P(Base64, LinesOf64CharactersEachEndedByCrLf) {
    EXPECT_EQ(Encode(std::string(4, '\0')), "AAAAAA==\r\n");
    const struct {
        std::size_t bytes;
        std::vector<std::size_t> lines;
    } cases[] = {{20, {28}}, {48, {64}}, {49, {64, 4}}, {116, {64, 64, 28}}, {96, {64, 64}}, {1000, {}}};
    for (const auto& c : cases) {
        const auto data = test::RandomBytes(c.bytes, 1);
        const std::string text = Base64Encode(data.data(), data.size());
        EXPECT_EQ(text.size(), Base64EncodedSize(c.bytes));
        std::vector<std::size_t> lines;
        for (std::size_t pos = 0; pos < text.size();) {
            const auto end = text.find("\r\n", pos);
            ASSERT_NE(end, std::string::npos) << "last line without CR LF";
            lines.push_back(end - pos);
            pos = end + 2;
        }
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines) << c.bytes;
        }
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], 64u);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\r\n"),
                  std::string::npos);
    }
}

TEST_P(Base64, DecodesWithLineEndsRemovedOrChanged) {
    for (std::size_t n = 0; n < 200; ++n) {
        const auto data = test::RandomBytes(n, static_cast<std::uint32_t>(n));
        const std::string bytes(data.begin(), data.end());
        const std::string text = Base64Encode(data.data(), data.size());
        std::string joined;
        std::string lf;
        for (char c : text) {
            if (c != '\r' && c != '\n') joined += c;
            if (c != '\r') lf += c;
        }
        for (const std::string& form : {text, joined, text.substr(0, text.size() >= 2 ? text.size() - 2 : 0), lf,
                                        " \t" + joined + "\n\n"}) {
            ASSERT_EQ(Decode(form), bytes) << n << " [" << form << "]";
        }
    }
}

TEST_P(Base64, RejectsWhatIsNotBase64) {
    using namespace std::string_literals;
    const std::string rejected[] = {
        "Zm9v*",      // outside the alphabet
        "Zm9v-_",     // the URL-safe alphabet
        "Zg==Zg==",   // data after the fill
        "Zm=9v",      // "=" in the middle
        "Zg",         // missing fill
        "Zm8",        // missing fill
        "Z",          // a group of one character
        "Zm9vY",      // ...also after whole groups
        "Zh==",       // fill bits not zero
        "Zm9=",       // fill bits not zero
        "Zg===",      // surplus fill
        "====",       // fill alone
        "Zm9v\v",     // white space other than space, tab, CR, LF
        "Zm9v\0"s,    // a zero character inside the counted length
    };
    // Alone, and behind two whole lines, which the fast paths take in one step.
    const std::string twoLines = Encode(std::string(96, 'L'));
    for (const std::string& prefix : {std::string(), twoLines}) {
        for (const std::string& text : rejected) EXPECT_EQ(Decode(prefix + text), std::nullopt) << prefix + text;
    }
}

TEST_P(Base64, EmptyAndBlankTextsDecodeToNoBytes) {
    EXPECT_EQ(Decode(""), "");
    EXPECT_EQ(Decode("\r\n  \t"), "");
}

TEST_P(Base64, EveryByteValueAtEveryPlaceOfAGroup) {
    // Only the 64 alphabet characters and the four blanks may appear.
    const std::string valid = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int place = 0; place < 4; ++place) {
        for (int c = 0; c < 256; ++c) {
            std::string text = "QUJD";  // "ABC"
            text[place] = static_cast<char>(c);
            const auto decoded = Decode(text);
            const bool alphabet = valid.find(static_cast<char>(c)) != std::string::npos;
            if (alphabet) {
                EXPECT_TRUE(decoded.has_value()) << place << " " << c;
            } else {
                // A blank shortens the group to three characters, which lacks its fill.
                EXPECT_FALSE(decoded.has_value()) << place << " " << c;
            }
        }
    }
}

// Other formats' lines (age's armor) end in LF alone: the same characters,
// one CR fewer a line, on every path.
TEST_P(Base64, LinesEndedByLfAloneAreTheCrLfLinesWithoutTheirCr) {
    for (const std::size_t n : {0, 1, 47, 48, 49, 96, 1000, 48 * 100 + 5}) {
        const auto data = test::RandomBytes(n, 3);
        std::string expected = Base64Encode(data.data(), n);
        std::erase(expected, '\r');
        std::string text(Base64EncodedSize(n, LineEnd::Lf) + 8, '#');
        const char* end = Base64EncodeTo(data.data(), n, text.data(), LineEnd::Lf);
        ASSERT_EQ(static_cast<std::size_t>(end - text.data()), expected.size()) << n;
        EXPECT_EQ(text, expected + "########") << n;
    }
}

// The strict lines of another format: whole lines of 64 alphabet characters,
// each ended by LF or CR LF, and nothing else; the reader stops before the
// first other line, or one whose end has not arrived, and leaves it alone.
TEST_P(Base64, StrictLinesAreTakenWholeUpToTheFirstOtherLine) {
    const auto data = test::RandomBytes(3 * kLineBytes, 4);
    std::string lines(Base64EncodedSize(data.size(), LineEnd::Lf), ' ');
    Base64EncodeTo(data.data(), data.size(), lines.data(), LineEnd::Lf);
    const std::string a = lines.substr(0, kLineChars), b = lines.substr(65, kLineChars), c = lines.substr(130, kLineChars);
    const auto with = [](std::string line, std::size_t at, char character) {
        line[at] = character;
        return line;
    };
    const struct {
        std::string text;
        std::size_t maxLines, lines, used;
    } cases[] = {
        {a + "\n" + b + "\n" + c + "\n", 3, 3, 195},
        {a + "\r\n" + b + "\n" + c + "\r\n", 3, 3, 197},
        {a + "\n" + b + "\n" + c + "\n", 2, 2, 130},             // no more than asked
        {a + "\n" + b, 3, 1, 65},                                 // its line end not yet there
        {a + "\n" + b + "\r", 3, 1, 65},
        {a + b + "\n", 3, 0, 0},                                  // 128 characters on one line
        {a + "\n\n" + b + "\n", 3, 1, 65},                        // an empty line
        {a + " \n", 3, 0, 0},                                     // white space before the end
        {a + "\r\r\n", 3, 0, 0},
        {a + "\n" + with(b, 63, '=') + "\n", 3, 1, 65},           // filling: a last line
        {a + "\n" + with(b, 10, ' ') + "\n", 3, 1, 65},
        {a + "\n" + with(b, 0, '-') + "\n", 3, 1, 65},
        {a + "\n" + with(b, 40, '\x80') + "\n", 3, 1, 65},
        {a + "\n" + b.substr(0, 60) + "\n", 3, 1, 65},             // a short line
        {"-----END\n", 3, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        std::vector<std::uint8_t> out(k.maxLines * kLineBytes);
        const char* at = k.text.data();
        EXPECT_EQ(Base64DecodeStrictLines(at, k.text.data() + k.text.size(), out.data(), k.maxLines), k.lines);
        EXPECT_EQ(static_cast<std::size_t>(at - k.text.data()), k.used);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + k.lines * kLineBytes, data.begin()));
    }
}

}  // namespace
}  // namespace velvarin
