// The hardware cipher paths against the portable one: the round keys they
// derive from the schedule, and their output on random blocks of many counts
// and alignments, in place and between buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "TestSupport.h"
#include "cipher/AES.h"
#include "cipher/AesSteps.h"
#include "cipher/CipherKernels.h"
#include "cipher/CipherPath.h"

namespace velvarin {
namespace {

using test::Bytes;
using test::ToHex;

TKey256 RandomKey(std::uint32_t seed) { return test::KeyBuffer(test::RandomBytes(32, seed).data()); }

bool Supports(CipherPath path) {
    const auto paths = SupportedCipherPaths();
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

TEST(HardwareRoundKeys, AreTheScheduleWordsFromBits31Down) {
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        TRoundKeys w;
        ExpandKey(w, RandomKey(seed));
        detail::TAesRoundKeys k;
        detail::HardwareEncryptionKeys(w, k);
        for (int r = 0; r < 15; ++r) {
            // What AddRoundKey XORs into a zero state is the round key's bytes.
            TBlock128 state{};
            AddRoundKey(state, w, r);
            ASSERT_EQ(ToHex(k.round[r], 16), ToHex(state)) << seed << " round " << r;
        }
    }
}

#if VELVARIN_X86_KERNELS
TEST(HardwareRoundKeys, TheShuffledFormIsThePlainOne) {
    if (!Supports(CipherPath::AesNi)) GTEST_SKIP() << "no AES instructions here";
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        TRoundKeys w;
        ExpandKey(w, RandomKey(seed));
        detail::TAesRoundKeys plain, shuffled;
        detail::HardwareEncryptionKeys(w, plain);
        detail::AesNiEncryptionKeys(w, shuffled);
        ASSERT_EQ(ToHex(shuffled.round[0], sizeof shuffled.round), ToHex(plain.round[0], sizeof plain.round)) << seed;
    }
}

TEST(HardwareRoundKeys, DecryptionKeysAreReversedThroughInvMixColumns) {
    if (!Supports(CipherPath::AesNi)) GTEST_SKIP() << "no AES instructions here";
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        TRoundKeys w;
        ExpandKey(w, RandomKey(seed));
        detail::TAesRoundKeys e, d;
        detail::HardwareEncryptionKeys(w, e);
        detail::AesNiDecryptionKeys(e, d);
        for (int r = 0; r <= 14; ++r) {
            TBlock128 expected;
            std::memcpy(expected.data(), e.round[14 - r], 16);
            if (r != 0 && r != 14) InvMixColumns(expected);
            ASSERT_EQ(ToHex(d.round[r], 16), ToHex(expected)) << seed << " round " << r;
        }
    }
}
#endif

class AgainstPortable : public testing::TestWithParam<CipherPath> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(AgainstPortable);
INSTANTIATE_TEST_SUITE_P(HardwarePath, AgainstPortable, testing::ValuesIn(test::HardwareCipherPaths()), test::ParamName());

// Counts cover every remainder of the 8-, 4- and 32-block loops and a few
// long runs; the input and output sit at every offset from 0 to 15 bytes.
// Bytes around the output must stay as they were.
TEST_P(AgainstPortable, RandomBlocksOfManyCountsAndAlignments) {
    std::vector<std::size_t> counts;
    for (std::size_t n = 0; n <= 70; ++n) counts.push_back(n);
    for (std::size_t n : {95, 96, 97, 127, 128, 129, 255, 256, 257, 1000, 4099}) counts.push_back(n);
    std::mt19937 rng(31);
    for (std::size_t count : counts) {
        for (bool inPlace : {false, true}) {
            const std::size_t inOffset = rng() % 16, outOffset = inPlace ? inOffset : rng() % 16;
            TRoundKeys w;
            ExpandKey(w, RandomKey(rng()));
            const Bytes data = test::RandomBytes(16 * count, rng());
            for (bool encrypt : {true, false}) {
                const auto blocks = encrypt ? EncryptBlocks : DecryptBlocks;
                Bytes expected(16 * count);
                blocks(data.data(), expected.data(), count, KeyedCipher(w, CipherPath::Portable));

                const Bytes guard = test::RandomBytes(16 * count + 64, rng());
                Bytes out = guard, in(16 * count + 32);
                std::copy(data.begin(), data.end(), (inPlace ? out.begin() : in.begin()) + inOffset);
                const std::uint8_t* from = (inPlace ? out.data() : in.data()) + inOffset;
                blocks(from, out.data() + outOffset, count, KeyedCipher(w, GetParam()));
                ASSERT_EQ(ToHex(out.data() + outOffset, 16 * count), ToHex(expected))
                    << count << " blocks, " << (encrypt ? "encrypt" : "decrypt") << (inPlace ? ", in place" : "");
                if (!inPlace) {
                    ASSERT_EQ(ToHex(out.data(), outOffset), ToHex(guard.data(), outOffset));
                    const std::size_t end = outOffset + 16 * count;
                    ASSERT_EQ(ToHex(out.data() + end, out.size() - end), ToHex(guard.data() + end, out.size() - end));
                }
            }
        }
    }
}

// A source that hands out its bytes in random read sizes.
class RandomReads : public ByteSource {
public:
    RandomReads(const Bytes& data, std::uint32_t seed) : data_(data), rng_(seed) {}
    std::size_t Read(void* buffer, std::size_t count) override {
        const std::size_t n = std::min({count, data_.size() - pos_, std::size_t{1} + rng_() % 40000});
        std::memcpy(buffer, data_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    const Bytes& data_;
    std::mt19937 rng_;
    std::size_t pos_ = 0;
};

TEST_P(AgainstPortable, StreamLoopsOverManyChunks) {
    TRoundKeys w;
    ExpandKey(w, RandomKey(5));
    const Bytes data = test::RandomBytes(300000, 6);
    using StreamLoop = void (*)(ByteSource&, ByteSink&, const KeyedCipher&);
    for (StreamLoop loop : {StreamLoop(EncryptStream), StreamLoop(DecryptStream)}) {
        TStringStream expected, actual;
        {
            RandomReads source(data, 7);
            loop(source, expected, KeyedCipher(w, CipherPath::Portable));
        }
        {
            RandomReads source(data, 7);
            loop(source, actual, KeyedCipher(w, GetParam()));
        }
        ASSERT_EQ(actual.DataString(), expected.DataString());
    }
}

TEST(CipherPaths, PortableIsAlwaysThereAndAnUnsupportedPathIsRefused) {
    const auto paths = SupportedCipherPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), CipherPath::Portable);
    EXPECT_EQ(paths.back(), ActiveCipherPath()) << "the fastest path is the one in use";
    for (CipherPath p : {CipherPath::AesNi, CipherPath::Vaes512}) {
        if (!Supports(p)) {
            EXPECT_THROW(SetCipherPath(p), std::invalid_argument) << CipherPathName(p);
        }
    }
    EXPECT_STREQ(CipherPathName(CipherPath::Vaes512), "VAES-512");
}

TEST(KeyedCipher, TakesThePathInUseWhenKeyedAndKeepsIt) {
    const TKey256 key = RandomKey(9);
    for (CipherPath path : SupportedCipherPaths()) {
        const test::ScopedCipherPath scoped(path);
        const KeyedCipher cipher(key);
        ASSERT_EQ(cipher.Path(), path);
        const test::ScopedCipherPath other(CipherPath::Portable);
        EXPECT_EQ(cipher.Path(), path) << CipherPathName(path);
    }
    for (CipherPath p : {CipherPath::AesNi, CipherPath::Vaes512}) {
        if (!Supports(p)) {
            EXPECT_THROW(KeyedCipher(key, p), std::invalid_argument) << CipherPathName(p);
        }
    }
}

}  // namespace
}  // namespace velvarin
