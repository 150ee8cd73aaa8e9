// The SIMD codec paths against the scalar one, which is the reference: the
// same text for every byte run, and the same bytes or the same rejection for
// every text, valid or damaged anywhere, however its lines are laid out.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <random>

#include "TestSupport.h"
#include "codec/Base64.h"
#include "codec/CodecPath.h"

namespace velvarin {
namespace {

using test::Bytes;

using test::Decode;

// Forcing the scalar path for the length of this call gives the reference result that the path
// under test is compared with.
std::optional<std::string> ScalarDecode(std::string_view text) {
    test::ScopedCodecPath scalar(CodecPath::Scalar);
    return Decode(text);
}

std::string ScalarEncode(const std::uint8_t* data, std::size_t size) {
    test::ScopedCodecPath scalar(CodecPath::Scalar);
    return Base64Encode(data, size);
}

// Texts fed to the decoders are always made by the scalar encoder, so a decoding test does not
// rest on the encoder of the path under test.
std::string Encode(const Bytes& data) { return ScalarEncode(data.data(), data.size()); }

// The member switches the codec path to the test's parameter for each test, so plain encode and
// decode calls in the TEST_P bodies run on that path.
class AgainstScalar : public testing::TestWithParam<CodecPath> {
    test::ScopedCodecPath path_{GetParam()};
};

// A processor with no SIMD path gives an empty list, and this keeps gtest from failing the suite
// for having no instances.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AgainstScalar);
INSTANTIATE_TEST_SUITE_P(SimdPath, AgainstScalar, testing::ValuesIn(test::SimdCodecPaths()), test::ParamName());

TEST_P(AgainstScalar, EncodesEveryLengthAndAlignmentAlike) {
    // The 64 spare bytes let the 100000-byte size start at offset 33 and still stay inside the
    // data.
    const Bytes data = test::RandomBytes(100000 + 64, 1);
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 700; ++n) sizes.push_back(n);
    // The sizes from 0 to 700 cover every remainder modulo 3 and modulo 48; larger sizes sit on
    // each side of 4096 and of 48 KiB.
    for (std::size_t n : {4095, 4096, 4097, 48 * 1024 - 1, 48 * 1024, 100000}) sizes.push_back(n);
    for (std::size_t size : sizes) {
        for (std::size_t offset : {0, 1, 7, 33}) {
            const std::uint8_t* in = data.data() + offset;
            ASSERT_EQ(Base64Encode(in, size), ScalarEncode(in, size)) << size << " bytes at offset " << offset;
        }
    }
}

TEST_P(AgainstScalar, EncodesPieceByPieceInWholeLines) {
    const Bytes data = test::RandomBytes(5000, 2);
    const std::string whole = Encode(data);
    for (std::size_t piece : {48, 96, 480, 4800}) {
        // 66 is one full line of 64 characters plus CR LF; the '#' tail shows whether any piece
        // wrote past the end of the text.
        std::string text(whole.size() + 66, '#');
        char* out = text.data();
        std::size_t done = 0;
        // Each piece is a multiple of 48 bytes, one 64-character line, so every call ends on a
        // line end and the outputs join into the one-call text. The last call takes between 1 and
        // `piece` bytes: for piece 4800 that is 4800 and then 200.
        for (; data.size() - done > piece; done += piece) out = Base64EncodeTo(data.data() + done, piece, out);
        out = Base64EncodeTo(data.data() + done, data.size() - done, out);
        // Base64EncodeTo returns the end of what it wrote, which must be the whole length of the
        // text.
        ASSERT_EQ(static_cast<std::size_t>(out - text.data()), whole.size()) << piece;
        ASSERT_EQ(text.substr(0, whole.size()), whole) << piece;
        ASSERT_EQ(text.substr(whole.size()), std::string(66, '#')) << "written past the text";
    }
}

// The line layouts a valid text may come in.
std::vector<std::string> Forms(const std::string& text, std::mt19937& rng) {
    // `joined` drops every line end, and `lf` drops only the CRs.
    std::string joined, lf, wide, spaced;
    for (char c : text) {
        if (c != '\r' && c != '\n') joined += c;
        if (c != '\r') lf += c;
    }
    // Re-breaks the characters into lines of 76, longer than the encoder's 64.
    for (std::size_t i = 0; i < joined.size(); i += 76) wide += joined.substr(i, 76) + "\r\n";
    for (char c : joined) {
        spaced += c;
        // About one character in 50 is followed by a random blank.
        if (rng() % 50 == 0) spaced += " \t\r\n"[rng() % 4];
    }
    // Also the text without its final CR LF (empty stays empty), and the text after a leading CR
    // LF or space.
    return {text, joined, lf, wide, spaced, text.substr(0, text.size() >= 2 ? text.size() - 2 : 0),
            "\r\n" + text, " " + text};
}

TEST_P(AgainstScalar, DecodesEveryLayoutOfValidTextsAlike) {
    std::mt19937 rng(3);
    std::vector<std::size_t> sizes;
    for (std::size_t n = 0; n <= 400; ++n) sizes.push_back(n);
    // 4800 bytes are exactly 100 lines; 4801 and 4802 end with a group that needs fill.
    for (std::size_t n : {4800, 4801, 4802, 65536}) sizes.push_back(n);
    for (std::size_t size : sizes) {
        // Each size gets its own seed, so the data differ from size to size.
        const Bytes data = test::RandomBytes(size, static_cast<std::uint32_t>(size));
        const std::string bytes(data.begin(), data.end());
        for (const std::string& form : Forms(Encode(data), rng)) {
            ASSERT_EQ(Decode(form), bytes) << size << " bytes [" << form << "]";
        }
    }
}

// Every byte value at every place of the first two lines and of the last
// line of a six-line text: in place of a character, and put in before it.
TEST_P(AgainstScalar, DecodesEveryDamageAlike) {
    // 260 bytes make five full lines of 66 characters with CR LF, then a 28-character line of 20
    // bytes, 360 characters in all.
    const Bytes data = test::RandomBytes(5 * 48 + 20, 4);
    const std::string text = Encode(data);
    std::vector<std::size_t> places;
    // Places 0 to 133 cover the first two lines and the first two characters of the third; places
    // from 330 cover the last line.
    for (std::size_t i = 0; i < 2 * 66 + 2; ++i) places.push_back(i);
    for (std::size_t i = 5 * 66; i < text.size(); ++i) places.push_back(i);
    for (std::size_t place : places) {
        for (int c = 0; c < 256; ++c) {
            std::string replaced = text, inserted = text;
            replaced[place] = static_cast<char>(c);
            inserted.insert(place, 1, static_cast<char>(c));
            // The optionals are compared whole, so both must refuse, or both must give the same
            // bytes.
            ASSERT_EQ(Decode(replaced), ScalarDecode(replaced)) << "byte " << c << " in place of " << place;
            ASSERT_EQ(Decode(inserted), ScalarDecode(inserted)) << "byte " << c << " put in at " << place;
        }
    }
}

TEST_P(AgainstScalar, DecodesRandomlyDamagedTextsAlike) {
    std::mt19937 rng(5);
    using namespace std::string_view_literals;
    // The string_view literal keeps the embedded zero byte; the noise mixes fill, blanks,
    // characters outside the alphabet and alphabet characters.
    constexpr std::string_view noise = "=\r\n \t*-_\0\x80\xff" "AZaz09+/"sv;
    for (int round = 0; round < 3000; ++round) {
        const Bytes data = test::RandomBytes(rng() % 1000, rng());
        std::string text = Encode(data);
        // Zero to three edits, and none once the text is empty, since `rng() % text.size()` needs
        // a non-empty text.
        const int damages = static_cast<int>(rng() % 4);
        for (int d = 0; d < damages && !text.empty(); ++d) {
            const std::size_t at = rng() % text.size();
            const char c = noise[rng() % noise.size()];
            switch (rng() % 3) {
                case 0: text[at] = c; break;
                case 1: text.insert(at, 1, c); break;
                default: text.erase(at, 1); break;
            }
        }
        ASSERT_EQ(Decode(text), ScalarDecode(text)) << "[" << text << "]";
    }
}

// The decoder piece by piece: whatever room it is given, it never writes past
// it, and the pieces make up the whole.
TEST_P(AgainstScalar, DecoderKeepsToTheRoomItIsGiven) {
    const Bytes data = test::RandomBytes(3000, 6);
    const std::string bytes(data.begin(), data.end());
    const std::string text = Encode(data);
    for (std::size_t room = 3; room <= 200; ++room) {
        Base64Decoder decoder(text);
        std::string decoded;
        // The 64 bytes of 0xA5 beyond `room` show any write past the room given.
        std::vector<std::uint8_t> buffer(room + 64, 0xA5);
        // Next returns how many bytes it wrote, at most `room`; zero ends the loop.
        while (std::size_t n = decoder.Next(buffer.data(), room)) {
            ASSERT_LE(n, room);
            decoded.append(reinterpret_cast<const char*>(buffer.data()), n);
            for (std::size_t i = room; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xA5) << "room " << room;
        }
        // Finish writes whatever the pieces left, and only then is Accepted meaningful.
        decoded.append(reinterpret_cast<const char*>(buffer.data()), decoder.Finish(buffer.data()));
        ASSERT_TRUE(decoder.Accepted()) << room;
        ASSERT_EQ(decoded, bytes) << room;
    }
}

// The decoder fed in pieces cut anywhere: inside groups, lines and line
// ends, valid texts and damaged ones alike.
TEST_P(AgainstScalar, DecodesTextsInPiecesAlike) {
    std::mt19937 rng(9);
    for (int round = 0; round < 300; ++round) {
        const Bytes data = test::RandomBytes(rng() % 20000, rng());
        std::string text = Encode(data);
        // One round in three changes a character; a blank may still leave the text valid, so the
        // expected result is taken from the scalar decoder and not assumed to be a refusal.
        if (round % 3 == 1 && !text.empty()) text[rng() % text.size()] = "*= \n"[rng() % 4];
        const auto expected = ScalarDecode(text);

        Base64Decoder decoder;
        std::string decoded;
        std::vector<std::uint8_t> buffer(1000);
        for (std::size_t at = 0; at <= text.size();) {
            // One piece in three is 0 to 4 characters, splitting groups and CR LF; empty pieces
            // are fed too.
            const std::size_t piece = std::min<std::size_t>(text.size() - at, rng() % 3 == 0 ? rng() % 5 : rng() % 3000);
            decoder.Feed(std::string_view(text).substr(at, piece));
            while (std::size_t n = decoder.Next(buffer.data(), 3 + rng() % 900)) decoded.append(reinterpret_cast<char*>(buffer.data()), n);
            at += piece;
            // Once the whole text is fed, the piece is zero; the loop then stops after that one
            // empty Feed.
            if (piece == 0 && at == text.size()) break;
        }
        decoded.append(reinterpret_cast<char*>(buffer.data()), decoder.Finish(buffer.data()));
        if (expected) {
            ASSERT_TRUE(decoder.Accepted()) << round;
            ASSERT_EQ(decoded, *expected) << round;
        } else {
            ASSERT_FALSE(decoder.Accepted()) << round;
        }
    }
}

// The scalar path comes first in the list, and the path in use is the preferred one.
TEST(CodecPaths, ScalarIsAlwaysThereAndThePreferredIsInUse) {
    const auto paths = SupportedCodecPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), CodecPath::Scalar);
    EXPECT_EQ(ActiveCodecPath(), PreferredCodecPath());
    EXPECT_STREQ(CodecPathName(CodecPath::Avx512Vbmi), "AVX-512 VBMI");
}

}  // namespace
}  // namespace velvarin
