// The bitsliced cipher held to the reference: each round step on four random
// blocks, the S-box of the key expansion on every byte, the schedule, and
// whole runs of blocks of every length up to three groups of four.
#include <gtest/gtest.h>

#include <cstring>

#include "AesSteps.h"
#include "ReferenceCipher.h"
#include "TestSupport.h"
#include "cipher/AES.h"
#include "cipher/Bitsliced.h"

namespace velvarin {
namespace {

namespace bs = detail::bitsliced;
using test::Bytes;
using test::RandomBytes;

// Pairs a step on one reference block with the same step on planes that hold four blocks at once.
struct Step {
    const char* name;
    void (*reference)(TBlock128&);
    void (*bitsliced)(bs::Planes&);
};

const Step kSteps[] = {
    {"SubBytes", SubBytes, bs::SubBytes},         {"InvSubBytes", InvSubBytes, bs::InvSubBytes},
    {"ShiftRows", ShiftRows, bs::ShiftRows},      {"InvShiftRows", InvShiftRows, bs::InvShiftRows},
    {"MixColumns", MixColumns, bs::MixColumns},   {"InvMixColumns", InvMixColumns, bs::InvMixColumns},
    {"Load and Store", [](TBlock128&) {}, [](bs::Planes&) {}},
};

TEST(Bitsliced, EachRoundStepIsTheReferenceOnFourBlocks) {
    for (const Step& step : kSteps) {
        for (std::uint32_t seed = 1; seed <= 64; ++seed) {
            // 64 bytes are four 16-byte blocks; block b is bytes 16b to 16b + 15.
            const Bytes in = RandomBytes(64, seed);
            bs::Planes q;
            bs::Load(in.data(), q);
            step.bitsliced(q);
            std::uint8_t got[64];
            bs::Store(q, got);
            for (int b = 0; b < 4; ++b) {
                TBlock128 block;
                std::memcpy(block.data(), in.data() + 16 * b, 16);
                step.reference(block);
                ASSERT_EQ(0, std::memcmp(got + 16 * b, block.data(), 16)) << step.name << ", seed " << seed << ", block " << b;
            }
        }
    }
}

TEST(Bitsliced, SubWordIsTheSBoxOnEveryByteInEveryPlace) {
    for (std::uint32_t v = 0; v < 256; ++v) {
        // Each byte of the word is a different one-to-one function of v, so over the 256 values
        // every byte position sees every byte value.
        const std::uint32_t x = v | ((v ^ 0x5A) << 8) | ((v ^ 0xC3) << 16) | ((255 - v) << 24);
        ASSERT_EQ(bs::SubWord(x), SubWord(x)) << std::hex << x;
    }
}

TEST(Bitsliced, KeyExpansionIsTheReference) {
    for (std::uint32_t seed = 1; seed <= 32; ++seed) {
        TKey256 key;
        const Bytes bytes = RandomBytes(32, 1000 + seed);
        std::copy(bytes.begin(), bytes.end(), key.begin());
        TRoundKeys expected, got;
        ExpandKey(expected, key);
        bs::ExpandKey(got, key);
        ASSERT_EQ(got, expected) << "seed " << seed;
    }
}

TEST(Bitsliced, BlocksOfEveryLengthAreTheReferenceBothWaysAndInPlace) {
    TKey256 key;
    const Bytes keyBytes = RandomBytes(32, 7);
    std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
    TRoundKeys w;
    ExpandKey(w, key);
    bs::Schedule schedule;
    // The round keys are turned into the bitsliced schedule once, and that schedule is used for
    // every count below.
    bs::MakeSchedule(w, schedule);

    // Counts from 0 to 12 reach three full groups of four and every partial group.
    for (std::size_t count = 0; count <= 12; ++count) {
        const Bytes plain = RandomBytes(16 * count, 100 + static_cast<std::uint32_t>(count));
        Bytes expected = plain;
        for (std::size_t i = 0; i < count; ++i) {
            TBlock128 block;
            std::memcpy(block.data(), plain.data() + 16 * i, 16);
            EncryptBlock(block, w);
            std::memcpy(expected.data() + 16 * i, block.data(), 16);
        }
        // One byte past the end, to see that the last group's copy stays inside.
        Bytes encrypted(16 * count + 1, 0xEE);
        bs::EncryptBlocks(schedule, plain.data(), encrypted.data(), count);
        // The 0xEE byte just past the last block must be untouched.
        EXPECT_EQ(encrypted.back(), 0xEE) << count;
        encrypted.pop_back();
        ASSERT_EQ(encrypted, expected) << count << " blocks";

        Bytes inPlace = encrypted;
        // The same buffer as input and output: decryption must read each group before it
        // overwrites it.
        bs::DecryptBlocks(schedule, inPlace.data(), inPlace.data(), count);
        ASSERT_EQ(inPlace, plain) << count << " blocks";
    }
}

}  // namespace
}  // namespace velvarin
