// A text past 2^30 bytes through both text operations, its encrypted lines
// held to OpenSSL's AES.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "OpenSslOracle.h"
#include "TestSupport.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"

namespace velvarin {
namespace {

using test::Decode;
using test::Header;

// MemAvailable of /proc/meminfo, in bytes; 0 when unknown.
std::size_t AvailableMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::size_t kib = 0;
    std::string unit;
    while (meminfo >> name >> kib >> unit) {
        if (name == "MemAvailable:") return kib * 1024;
    }
    return 0;
}

// Block i of the plain text holds i in its first 8 bytes, so that a block
// lost, doubled or put in the wrong place shows.
void NumberBlock(char* block, std::uint64_t i) {
    std::memcpy(block, &i, sizeof i);
    std::memset(block + sizeof i, 0, 16 - sizeof i);
}

TEST(HostileInput, OneGibibyteText) {
    // Past 2^30 bytes, so that a 32-bit count that is doubled or quadrupled
    // on the way (Base64 sizes) overflows; its text is about 1.4 G
    // characters, most of the way to the length header's limit.
    constexpr std::size_t kSize = std::size_t{1} << 30;
    constexpr std::size_t kNeeded = std::size_t{4} << 30;  // about 2.5 GiB at the peak
    if (AvailableMemory() < kNeeded) {
        GTEST_SKIP() << "needs " << (kNeeded >> 30) << " GiB of free memory, has " << (AvailableMemory() >> 20) << " MiB";
    }
    const std::string key = "una clave para un gibibyte";
    std::string text(kSize, '\0');
    for (std::size_t i = 0; i < kSize / 16; ++i) NumberBlock(&text[16 * i], i);

    std::string encrypted = CifrarCadena(std::move(text), key);
    ASSERT_EQ(encrypted.size(), Base64EncodedSize(4 + kSize));

    // Lines of the Base64 text checked against OpenSSL: line k carries the
    // encrypted bytes 48k to 48k + 47, the length header and the blocks.
    const TKey256 standardKey = test::StandardKeyOf(key);
    const std::size_t lines = (encrypted.size() + 65) / 66;
    for (std::size_t line : {std::size_t{0}, lines / 2, lines - 2, lines - 1}) {
        const auto bytes = Decode(encrypted.substr(66 * line, 64));
        ASSERT_TRUE(bytes.has_value()) << line;
        const std::size_t first = 48 * line;  // offset of the line's first byte
        if (line == 0) {
            EXPECT_EQ(bytes->substr(0, 4), Header(kSize));
        }
        for (std::size_t block = first < 4 ? 0 : (first - 4 + 15) / 16; 4 + 16 * block + 16 <= first + bytes->size();
             ++block) {
            test::Bytes plainBlock(16);
            NumberBlock(reinterpret_cast<char*>(plainBlock.data()), block);
            const test::Bytes expected = test::OpenSslEcb(true, standardKey.data(), plainBlock);
            EXPECT_EQ(bytes->substr(4 + 16 * block - first, 16), std::string(expected.begin(), expected.end()))
                << "block " << block;
        }
    }

    const std::string plain = DescifrarCadena(std::move(encrypted), key);
    ASSERT_EQ(plain.size(), kSize);
    char expected[16];
    for (std::size_t i = 0; i < kSize / 16; ++i) {
        NumberBlock(expected, i);
        if (std::memcmp(plain.data() + 16 * i, expected, 16) != 0) {
            FAIL() << "block " << i << " did not come back";
        }
    }
}

}  // namespace
}  // namespace velvarin
