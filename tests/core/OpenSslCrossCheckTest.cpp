// Encrypted texts agree byte for byte with an independent computation:
// OpenSSL AES-256-ECB under the group-reversed key, behind the length
// header, in 64-character CR LF Base64 lines; and they decrypt back. On every
// pair of cipher and codec paths the processor has.
#include <gtest/gtest.h>

#include <random>

#include "OpenSslOracle.h"
#include "TestSupport.h"
#include "envelope/Envelope.h"

namespace velvarin {
namespace {

using test::RandomString;

class OpenSslCrossCheck : public testing::TestWithParam<std::tuple<CipherPath, CodecPath>> {
    test::ScopedCipherPath cipherPath_{std::get<0>(GetParam())};
    test::ScopedCodecPath codecPath_{std::get<1>(GetParam())};
};

INSTANTIATE_TEST_SUITE_P(EveryPath, OpenSslCrossCheck,
                         testing::Combine(testing::ValuesIn(SupportedCipherPaths()),
                                          testing::ValuesIn(SupportedCodecPaths())),
                         [](const auto& info) {
                             return test::TestName(std::get<0>(info.param)) + "_" +
                                    test::TestName(std::get<1>(info.param));
                         });

TEST_P(OpenSslCrossCheck, EveryLengthUpTo4096) {
    std::mt19937 rng(2026);
    for (std::size_t length = 0; length <= 4096; ++length) {
        const std::string text = RandomString(length, rng());
        const std::string key = RandomString(rng() % 40, rng());  // shorter and longer than 32
        const std::string expected = test::IndependentEncrypt(text, key);
        ASSERT_EQ(CifrarCadena(text, key), expected) << length;
        ASSERT_EQ(DescifrarCadena(expected, key), text) << length;
    }
}

// The text operations work a chunk at a time; lengths on both sides of many
// multiples of 12 KiB (a multiple of the block, the line and common chunk
// sizes) meet every way a chunk can end against blocks, lines and the header.
TEST_P(OpenSslCrossCheck, LengthsAroundChunkEnds) {
    std::mt19937 rng(7);
    for (std::size_t k = 1; k <= 8; ++k) {
        for (int delta : {-49, -48, -47, -45, -44, -17, -16, -15, -4, -3, -1, 0, 1, 3, 4, 12, 15, 16, 17, 44, 47, 48, 49}) {
            const std::size_t length = 12288 * k + delta;
            const std::string text = RandomString(length, rng());
            const std::string key = RandomString(32, rng());
            const std::string expected = test::IndependentEncrypt(text, key);
            ASSERT_EQ(CifrarCadena(text, key), expected) << length;
            ASSERT_EQ(DescifrarCadena(expected, key), text) << length;
        }
    }
}

TEST_P(OpenSslCrossCheck, SeveralMebibytes) {
    for (std::size_t length : {std::size_t{3} << 20, (std::size_t{5} << 20) + 7}) {
        const std::string text = RandomString(length, static_cast<std::uint32_t>(length));
        const std::string key = RandomString(32, 99);
        const std::string expected = test::IndependentEncrypt(text, key);
        ASSERT_EQ(CifrarCadena(text, key), expected);
        ASSERT_EQ(DescifrarCadena(expected, key), text);
    }
}

}  // namespace
}  // namespace velvarin
