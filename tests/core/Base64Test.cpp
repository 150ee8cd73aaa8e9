// The Base64 text form: RFC 4648 vectors, 64-character CR LF lines, and what
// the decoder accepts and rejects; on every codec path the processor has.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace velvarin
