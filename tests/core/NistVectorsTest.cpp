// NIST CAVP AES-256 ECB known answers and Monte Carlo, through the key word
// order: every standard key enters as its group-reversed buffer.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "cipher/AES.h"

namespace velvarin {
namespace {

using test::Bytes;
using test::FromHex;
using test::ToHex;

struct Entry {
    bool encrypt;
    int count;
    Bytes key, plain, cipher;
};

std::vector<Entry> ReadRsp(const std::string& name) {
    std::ifstream in(std::string(VELVARIN_VECTORS_DIR "/") + name);
    std::vector<Entry> entries;
    bool encrypt = true;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == "[ENCRYPT]") encrypt = true;
        if (line == "[DECRYPT]") encrypt = false;
        const auto eq = line.find(" = ");
        if (eq == std::string::npos) continue;
        const std::string field = line.substr(0, eq), value = line.substr(eq + 3);
        if (field == "COUNT") entries.push_back({encrypt, std::stoi(value), {}, {}, {}});
        if (field == "KEY") entries.back().key = FromHex(value);
        if (field == "PLAINTEXT") entries.back().plain = FromHex(value);
        if (field == "CIPHERTEXT") entries.back().cipher = FromHex(value);
    }
    return entries;
}

TBlock128 ToBlock(const Bytes& b) {
    TBlock128 block;
    std::copy(b.begin(), b.end(), block.begin());
    return block;
}

class KnownAnswer : public testing::TestWithParam<const char*> {};

TEST_P(KnownAnswer, EveryEntryBothWays) {
    const auto entries = ReadRsp(GetParam());
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries) {
        TRoundKeys w;
        ExpandKey(w, test::GroupReversed(e.key.data()));
        TBlock128 b = ToBlock(e.encrypt ? e.plain : e.cipher);
        if (e.encrypt) {
            EncryptBlock(b, w);
            EXPECT_EQ(ToHex(b), ToHex(e.cipher)) << GetParam() << " encrypt " << e.count;
        } else {
            DecryptBlock(b, w);
            EXPECT_EQ(ToHex(b), ToHex(e.plain)) << GetParam() << " decrypt " << e.count;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Nist, KnownAnswer,
                         testing::Values("ECBGFSbox256.rsp", "ECBKeySbox256.rsp", "ECBVarKey256.rsp",
                                         "ECBVarTxt256.rsp"));

// AESAVS Monte Carlo for ECB, 256-bit keys: 1000 chained blocks per
// checkpoint, the key updated with the last two outputs. Our key buffer is
// the standard key group-reversed, so the update XORs in the two blocks with
// each 4-byte group reversed.
TEST(Nist, MonteCarlo) {
    const auto entries = ReadRsp("ECBMCT256.rsp");
    ASSERT_EQ(entries.size(), 200u);
    for (bool encrypt : {true, false}) {
        const Entry* first = nullptr;
        for (const Entry& e : entries)
            if (e.encrypt == encrypt && e.count == 0) first = &e;
        ASSERT_NE(first, nullptr);
        TKey256 buffer = test::GroupReversed(first->key.data());
        TBlock128 block = ToBlock(encrypt ? first->plain : first->cipher);
        for (const Entry& e : entries) {
            if (e.encrypt != encrypt) continue;
            ASSERT_EQ(ToHex(test::GroupReversed(buffer.data())), ToHex(e.key)) << e.count;
            TRoundKeys w;
            ExpandKey(w, buffer);
            TBlock128 previous{};
            for (int j = 0; j < 1000; ++j) {
                previous = block;
                encrypt ? EncryptBlock(block, w) : DecryptBlock(block, w);
            }
            ASSERT_EQ(ToHex(block), ToHex(encrypt ? e.cipher : e.plain)) << e.count;
            std::uint8_t last32[32];
            std::copy(previous.begin(), previous.end(), last32);
            std::copy(block.begin(), block.end(), last32 + 16);
            const TKey256 update = test::GroupReversed(last32);
            for (int i = 0; i < 32; ++i) buffer[i] ^= update[i];
        }
    }
}

}  // namespace
}  // namespace velvarin
