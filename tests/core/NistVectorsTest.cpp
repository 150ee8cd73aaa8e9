// NIST CAVP AES-256 ECB known answers and Monte Carlo, through the key word
// order: every standard key enters as its group-reversed buffer. On every
// cipher path the processor has.
#include <gtest/gtest.h>

#include <fstream>

#include "TestSupport.h"
#include "cipher/AES.h"
#include "cipher/CipherPath.h"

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

// Every vector runs on every cipher path the processor has. Entries that
// share a key and a direction go through the path in one call, so that the
// vectors reach the many-blocks-in-flight code as well as the single block.
class KnownAnswer : public testing::TestWithParam<std::tuple<CipherPath, const char*>> {};

TEST_P(KnownAnswer, EveryEntryBothWays) {
    const auto [path, file] = GetParam();
    test::ScopedCipherPath scoped(path);
    const auto entries = ReadRsp(file);
    ASSERT_FALSE(entries.empty());
    for (std::size_t first = 0; first < entries.size();) {
        std::size_t end = first + 1;
        while (end < entries.size() && entries[end].encrypt == entries[first].encrypt &&
               entries[end].key == entries[first].key)
            ++end;
        const bool encrypt = entries[first].encrypt;
        Bytes blocks;
        for (std::size_t i = first; i < end; ++i) {
            const Bytes& in = encrypt ? entries[i].plain : entries[i].cipher;
            blocks.insert(blocks.end(), in.begin(), in.end());
        }
        const KeyedCipher cipher(test::GroupReversed(entries[first].key.data()));
        (encrypt ? EncryptBlocks : DecryptBlocks)(blocks.data(), blocks.data(), end - first, cipher);
        for (std::size_t i = first; i < end; ++i) {
            const Bytes& expected = encrypt ? entries[i].cipher : entries[i].plain;
            EXPECT_EQ(ToHex(blocks.data() + 16 * (i - first), 16), ToHex(expected))
                << file << (encrypt ? " encrypt " : " decrypt ") << entries[i].count;
        }
        first = end;
    }
}

INSTANTIATE_TEST_SUITE_P(Nist, KnownAnswer,
                         testing::Combine(testing::ValuesIn(SupportedCipherPaths()),
                                          testing::Values("ECBGFSbox256.rsp", "ECBKeySbox256.rsp",
                                                          "ECBVarKey256.rsp", "ECBVarTxt256.rsp")),
                         [](const auto& info) {
                             std::string file = std::get<1>(info.param);
                             file = file.substr(0, file.find('.'));
                             return test::TestName(std::get<0>(info.param)) + "_" + file;
                         });

// AESAVS Monte Carlo for ECB, 256-bit keys: 1000 chained blocks per
// checkpoint, the key updated with the last two outputs. Our key buffer is
// the standard key group-reversed, so the update XORs in the two blocks with
// each 4-byte group reversed.
class MonteCarlo : public testing::TestWithParam<CipherPath> {};

TEST_P(MonteCarlo, EveryCheckpointBothWays) {
    test::ScopedCipherPath scoped(GetParam());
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
            const KeyedCipher cipher(buffer);
            TBlock128 previous{};
            for (int j = 0; j < 1000; ++j) {
                previous = block;
                (encrypt ? EncryptBlocks : DecryptBlocks)(block.data(), block.data(), 1, cipher);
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

INSTANTIATE_TEST_SUITE_P(Nist, MonteCarlo, testing::ValuesIn(SupportedCipherPaths()), test::ParamName());

}  // namespace
}  // namespace velvarin
