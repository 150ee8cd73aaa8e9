// Every cipher path against the table-driven reference: the instructions'
// round keys, and each path keyed from the key on random blocks of many
// counts and alignments, in place and between buffers; and that the path for
// processors without AES instructions is the bitsliced one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include "AesSteps.h"
#include "ReferenceCipher.h"
#include "TestSupport.h"
#include "cipher/AES.h"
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

class AgainstReference : public testing::TestWithParam<CipherPath> {};
INSTANTIATE_TEST_SUITE_P(Path, AgainstReference, testing::ValuesIn(SupportedCipherPaths()), test::ParamName());

// What the reference cipher makes of `count` blocks, one at a time.
Bytes ReferenceBlocks(bool encrypt, const Bytes& data, std::size_t count, const TRoundKeys& w) {
    Bytes out(data.begin(), data.begin() + 16 * count);
    for (std::size_t i = 0; i < count; ++i) {
        TBlock128 block;
        std::memcpy(block.data(), out.data() + 16 * i, 16);
        (encrypt ? EncryptBlock : DecryptBlock)(block, w);
        std::memcpy(out.data() + 16 * i, block.data(), 16);
    }
    return out;
}

// Counts cover every remainder of the 8-, 4- and 32-block loops and a few
// long runs; the input and output sit at every offset from 0 to 15 bytes.
// Bytes around the output must stay as they were.
TEST_P(AgainstReference, RandomBlocksOfManyCountsAndAlignments) {
    std::vector<std::size_t> counts;
    for (std::size_t n = 0; n <= 70; ++n) counts.push_back(n);
    for (std::size_t n : {95, 96, 97, 127, 128, 129, 255, 256, 257, 1000, 4099}) counts.push_back(n);
    std::mt19937 rng(31);
    for (std::size_t count : counts) {
        for (bool inPlace : {false, true}) {
            const std::size_t inOffset = rng() % 16, outOffset = inPlace ? inOffset : rng() % 16;
            const TKey256 key = RandomKey(rng());
            TRoundKeys w;
            ExpandKey(w, key);
            const Bytes data = test::RandomBytes(16 * count, rng());
            for (bool encrypt : {true, false}) {
                const auto blocks = encrypt ? EncryptBlocks : DecryptBlocks;
                const Bytes expected = ReferenceBlocks(encrypt, data, count, w);

                const Bytes guard = test::RandomBytes(16 * count + 64, rng());
                Bytes out = guard, in(16 * count + 32);
                std::copy(data.begin(), data.end(), (inPlace ? out.begin() : in.begin()) + inOffset);
                const std::uint8_t* from = (inPlace ? out.data() : in.data()) + inOffset;
                blocks(from, out.data() + outOffset, count, KeyedCipher(key, GetParam()));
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

// Where the processor has no AES instructions, the cipher must not leak the
// key through the cache: the path left is the bitsliced one, from the key
// schedule on, and the reference's tables are no path at all.
TEST(CipherPaths, TheFallbackIsTheBitslicedConstantTimeOne) {
    const detail::CipherKernels& fallback = detail::KernelsOf(SupportedCipherPaths().front());
    EXPECT_EQ(fallback.path, CipherPath::Portable);
    EXPECT_EQ(fallback.keySchedule, &detail::BitslicedKeySchedule);
    EXPECT_EQ(fallback.encryptBlocks, &detail::BitslicedEncryptBlocks);
    EXPECT_EQ(fallback.decryptBlocks, &detail::BitslicedDecryptBlocks);
    EXPECT_STREQ(CipherPathName(CipherPath::Portable), "bitsliced");
}

TEST(CipherPaths, PortableIsAlwaysThereAndAnUnsupportedPathIsRefused) {
    const auto paths = SupportedCipherPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), CipherPath::Portable);
    if (const char* forced = std::getenv(kCipherPathVariable)) {
        EXPECT_STREQ(CipherPathName(ActiveCipherPath()), forced) << "the path the environment names is the one in use";
    } else {
        EXPECT_EQ(paths.back(), ActiveCipherPath()) << "the fastest path is the one in use";
    }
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
