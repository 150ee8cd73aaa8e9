// Encrypted texts agree byte for byte with an independent computation:
// OpenSSL AES-256-ECB under the group-reversed key, behind the length
// header, in 64-character CR LF Base64 lines; and they decrypt back.
#include <gtest/gtest.h>

#include <random>

#include "TestSupport.h"
#include "envelope/Envelope.h"

namespace velvarin {
namespace {

std::string RandomString(std::size_t n, std::uint32_t seed) {
    const auto b = test::RandomBytes(n, seed);
    return {b.begin(), b.end()};
}

TEST(OpenSslCrossCheck, EveryLengthUpTo4096) {
    std::mt19937 rng(2026);
    for (std::size_t length = 0; length <= 4096; ++length) {
        const std::string text = RandomString(length, rng());
        const std::string key = RandomString(rng() % 40, rng());  // shorter and longer than 32
        const std::string expected = test::IndependentEncrypt(text, key);
        ASSERT_EQ(CifrarCadena(text, key), expected) << length;
        ASSERT_EQ(DescifrarCadena(expected, key), text) << length;
    }
}

TEST(OpenSslCrossCheck, SeveralMebibytes) {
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
