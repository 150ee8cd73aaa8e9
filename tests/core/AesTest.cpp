// The cipher unit: field arithmetic, round and word steps checked against the
// FIPS-197 C.3 trace, and the key word order on every cipher path the
// processor has.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "AesSteps.h"
#include "ReferenceCipher.h"
#include "TestSupport.h"
#include "cipher/AES.h"
#include "cipher/CipherPath.h"

namespace velvarin {
namespace {

using test::Bytes;
using test::FromHex;
using test::ToHex;

// Digits beyond the hex given leave the rest of the block zero.
TBlock128 Block(std::string_view hex) {
    TBlock128 b{};
    const Bytes bytes = FromHex(hex);
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return b;
}

// Prints round r's words w[4r] to w[4r+3], each most significant byte first, because the cipher
// treats bits 31-24 as a word's first byte; this matches the trace's k_sch text.
std::string RoundKeyHex(const TRoundKeys& w, int r) {
    std::string s;
    for (int c = 0; c < 4; ++c) {
        const std::uint8_t b[4] = {std::uint8_t(w[4 * r + c] >> 24), std::uint8_t(w[4 * r + c] >> 16),
                                   std::uint8_t(w[4 * r + c] >> 8), std::uint8_t(w[4 * r + c])};
        s += ToHex(b, 4);
    }
    return s;
}

const Bytes kC3Key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const char* const kC3Plain = "00112233445566778899aabbccddeeff";
const char* const kC3Cipher = "8ea2b7ca516745bfeafc49904b496089";

// Shift-and-add multiplication: for each set bit of b, a is added; a is doubled and reduced by
// 0x1B when its top bit falls off. For 2 * 0x80, a becomes 0x1B after the first bit, and the
// second bit adds it.
std::uint8_t SlowMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t p = 0;
    for (; b; b >>= 1) {
        if (b & 1) p ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
    }
    return p;
}

TEST(Field, GFMulIsTheFieldProductForEveryPair) {
    // All 65536 pairs are checked; ASSERT stops at the first mismatch.
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) ASSERT_EQ(GFMul(a, b), SlowMul(a, b)) << a << " * " << b;
    EXPECT_EQ(GFMul(2, 0x80), 0x1B);
    EXPECT_EQ(GFMul(0x57, 0x83), 0xC1);
}

TEST(Field, LogTablesUseGenerator0xE5WithExponentsOneTo255) {
    EXPECT_EQ(AntilogTable[0], 0x01);
    EXPECT_EQ(AntilogTable[1], 0xE5);
    EXPECT_EQ(AntilogTable[255], 0x01);
    EXPECT_EQ(LogTable[0x01], 255);
    EXPECT_EQ(LogTable[0xE5], 1);
    // LogTable[1] is 255, not 0, so the exponents run 1 to 255; % 255 folds 255 back to index 0,
    // where AntilogTable also holds 1. Zero has no logarithm, so x starts at 1.
    for (int x = 1; x < 256; ++x) EXPECT_EQ(AntilogTable[LogTable[x] % 255], x);
}

TEST(WordSteps, RconAndRotWord) {
    const std::uint32_t expected[7] = {0x01000000, 0x02000000, 0x04000000, 0x08000000,
                                       0x10000000, 0x20000000, 0x40000000};
    // Rcon(n) puts 2^(n-1) in the top byte; AES-256 uses seven, one for each i = 8, 16, ..., 56 in
    // the key expansion.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(Rcon(n), expected[n - 1]) << n;
    EXPECT_EQ(RotWord(0x09cf4f3c), 0xcf4f3c09u);
    EXPECT_EQ(SubWord(0xcf4f3c09), 0x8a84eb01u);  // FIPS-197 A.1
}

TEST(SBoxes, AreInverse) {
    for (int x = 0; x < 256; ++x) EXPECT_EQ(InvSBox[SBox[x]], x);
}

// Every intermediate value of the FIPS-197 C.3 trace, reached through our
// key buffer with its 4-byte groups reversed.
TEST(FipsC3, EveryRoundStepMatchesTheTrace) {
    std::ifstream in(VELVARIN_VECTORS_DIR "/fips197_c3.txt");
    ASSERT_TRUE(in) << "missing vector file";
    std::map<std::string, std::string> trace;  // "e3.s_box" -> hex
    std::string line, section = "e";
    // Lines after one starting with INVERSE go in section "i"; the round number is the two
    // characters after "round[" and the step name runs from the dot to the space, giving keys like
    // "e3.s_box".
    while (std::getline(in, line)) {
        if (line.rfind("INVERSE", 0) == 0) section = "i";
        if (line.rfind("round[", 0) != 0) continue;
        const int round = std::stoi(line.substr(6, 2));
        const auto dot = line.find('.'), space = line.find(' ', dot);
        trace[section + std::to_string(round) + line.substr(dot, space - dot)] = line.substr(space + 1, 32);
    }
    // A file parsed to nearly nothing stops the test here.
    ASSERT_GT(trace.size(), 100u);

    TRoundKeys w;
    // The standard key reaches this cipher only with its groups reversed, and then the schedule
    // must match the trace for all 15 round keys.
    ExpandKey(w, test::GroupReversed(kC3Key.data()));
    for (int r = 0; r <= 14; ++r) EXPECT_EQ(RoundKeyHex(w, r), trace["e" + std::to_string(r) + ".k_sch"]) << r;

    // Each round starts from the trace's own start value, so a wrong step fails its own check
    // only; round 14 has no MixColumns.
    for (int r = 1; r <= 14; ++r) {
        const std::string p = "e" + std::to_string(r) + ".";
        TBlock128 s = Block(trace[p + "start"]);
        SubBytes(s);
        EXPECT_EQ(ToHex(s), trace[p + "s_box"]) << r;
        ShiftRows(s);
        EXPECT_EQ(ToHex(s), trace[p + "s_row"]) << r;
        if (r < 14) {
            MixColumns(s);
            EXPECT_EQ(ToHex(s), trace[p + "m_col"]) << r;
        }
    }
    for (int r = 1; r <= 14; ++r) {
        const std::string p = "i" + std::to_string(r) + ".";
        TBlock128 s = Block(trace[p + "istart"]);
        InvShiftRows(s);
        EXPECT_EQ(ToHex(s), trace[p + "is_row"]) << r;
        InvSubBytes(s);
        EXPECT_EQ(ToHex(s), trace[p + "is_box"]) << r;
        // Inverse round r uses round key 14 - r, in DecryptBlock's order; after InvMixColumns the
        // block must equal the next round's istart.
        AddRoundKey(s, w, 14 - r);
        if (r < 14) {
            EXPECT_EQ(ToHex(s), trace[p + "ik_add"]) << r;
            InvMixColumns(s);
            EXPECT_EQ(ToHex(s), trace["i" + std::to_string(r + 1) + ".istart"]) << r;
        } else {
            EXPECT_EQ(ToHex(s), trace[p + "ioutput"]);
        }
    }
}

// The tests below run once on every cipher path the processor has.
class CipherPathTest : public testing::TestWithParam<CipherPath> {
    // Switches to the test's path for the lifetime of each test and restores the previous path
    // afterwards.
    test::ScopedCipherPath path_{GetParam()};
};

// One block through the path in use, keyed from the key buffer.
void Encipher(TBlock128& b, const TKey256& key) { EncryptBlocks(b.data(), b.data(), 1, KeyedCipher(key)); }
// Each call builds a KeyedCipher without naming a path, so it runs on the path that path_ set.
void Decipher(TBlock128& b, const TKey256& key) { DecryptBlocks(b.data(), b.data(), 1, KeyedCipher(key)); }

class KeyWordOrder : public CipherPathTest {};
INSTANTIATE_TEST_SUITE_P(FipsC3, KeyWordOrder, testing::ValuesIn(SupportedCipherPaths()), test::ParamName());

TEST_P(KeyWordOrder, DecidesTheResult) {
    TBlock128 b = Block(kC3Plain);
    // Through the group-reversed buffer, every path must give the published ciphertext and decrypt
    // it back.
    Encipher(b, test::GroupReversed(kC3Key.data()));
    EXPECT_EQ(ToHex(b), kC3Cipher);
    Decipher(b, test::GroupReversed(kC3Key.data()));
    EXPECT_EQ(ToHex(b), kC3Plain);

    // The standard key placed in the buffer as it stands is another cipher.
    b = Block(kC3Plain);
    // The same 32 bytes as they stand are a different key to this cipher, so the result must
    // differ.
    Encipher(b, test::KeyBuffer(kC3Key.data()));
    EXPECT_NE(ToHex(b), kC3Cipher);
    // Standard AES-256 under the group-reversed key (OpenSSL's answer):
    // 03020100 07060504 ... 1f1e1d1c.
    EXPECT_EQ(ToHex(b), "d5a1472c5287d01a80799334144bd3f3");
}

// A key whose 4-byte groups read the same reversed is its own group reversal, so its buffer needs
// no rearranging to give standard AES.
TEST_P(KeyWordOrder, PalindromicKeyGroupsGiveStandardAes) {
    TBlock128 b{};
    Encipher(b, TKey256{});
    EXPECT_EQ(ToHex(b), "dc95c078a2408989ad48a21492842087");  // ECBVarTxt256 COUNT = 0's key and block
}

class Cipher : public CipherPathTest {};
INSTANTIATE_TEST_SUITE_P(EveryPath, Cipher, testing::ValuesIn(SupportedCipherPaths()), test::ParamName());

TEST_P(Cipher, DecryptUndoesEncryptAndLeavesTheKeyAlone) {
    // Key and block come from seeds 1000 apart; the key buffer is compared afterwards to show that
    // neither call changed it.
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const Bytes k = test::RandomBytes(32, seed), p = test::RandomBytes(16, seed + 1000);
        const TKey256 key = test::KeyBuffer(k.data());
        TBlock128 b;
        std::copy(p.begin(), p.end(), b.begin());
        Encipher(b, key);
        Decipher(b, key);
        ASSERT_EQ(ToHex(b), ToHex(p));
        ASSERT_EQ(key, test::KeyBuffer(k.data()));
    }
}

}  // namespace
}  // namespace velvarin
