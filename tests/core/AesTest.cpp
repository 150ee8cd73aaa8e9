// The cipher unit: field arithmetic, round and word steps checked against the
// FIPS-197 C.3 trace, the key word order, and the stream loops; the last two
// on every cipher path the processor has.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "TestSupport.h"
#include "cipher/AES.h"
#include "cipher/AesSteps.h"
#include "cipher/CipherPath.h"
#include "error/Error.h"

namespace velvarin {
namespace {

using test::Bytes;
using test::FromHex;
using test::ToHex;

TBlock128 Block(std::string_view hex) {
    TBlock128 b{};
    const Bytes bytes = FromHex(hex);
    std::copy(bytes.begin(), bytes.end(), b.begin());
    return b;
}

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

std::uint8_t SlowMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t p = 0;
    for (; b; b >>= 1) {
        if (b & 1) p ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
    }
    return p;
}

TEST(Field, GFMulIsTheFieldProductForEveryPair) {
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
    for (int x = 1; x < 256; ++x) EXPECT_EQ(AntilogTable[LogTable[x] % 255], x);
}

TEST(WordSteps, RconAndRotWord) {
    const std::uint32_t expected[7] = {0x01000000, 0x02000000, 0x04000000, 0x08000000,
                                       0x10000000, 0x20000000, 0x40000000};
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
    while (std::getline(in, line)) {
        if (line.rfind("INVERSE", 0) == 0) section = "i";
        if (line.rfind("round[", 0) != 0) continue;
        const int round = std::stoi(line.substr(6, 2));
        const auto dot = line.find('.'), space = line.find(' ', dot);
        trace[section + std::to_string(round) + line.substr(dot, space - dot)] = line.substr(space + 1, 32);
    }
    ASSERT_GT(trace.size(), 100u);

    TRoundKeys w;
    ExpandKey(w, test::GroupReversed(kC3Key.data()));
    for (int r = 0; r <= 14; ++r) EXPECT_EQ(RoundKeyHex(w, r), trace["e" + std::to_string(r) + ".k_sch"]) << r;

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
    test::ScopedCipherPath path_{GetParam()};
};

// One block through the path in use.
void Encipher(TBlock128& b, const TRoundKeys& w) { EncryptBlocks(b.data(), b.data(), 1, KeyedCipher(w)); }
void Decipher(TBlock128& b, const TRoundKeys& w) { DecryptBlocks(b.data(), b.data(), 1, KeyedCipher(w)); }

class KeyWordOrder : public CipherPathTest {};
INSTANTIATE_TEST_SUITE_P(FipsC3, KeyWordOrder, testing::ValuesIn(SupportedCipherPaths()), test::ParamName());

TEST_P(KeyWordOrder, DecidesTheResult) {
    TRoundKeys w;
    ExpandKey(w, test::GroupReversed(kC3Key.data()));
    TBlock128 b = Block(kC3Plain);
    Encipher(b, w);
    EXPECT_EQ(ToHex(b), kC3Cipher);
    Decipher(b, w);
    EXPECT_EQ(ToHex(b), kC3Plain);

    // The standard key placed in the buffer as it stands is another cipher.
    ExpandKey(w, test::KeyBuffer(kC3Key.data()));
    b = Block(kC3Plain);
    Encipher(b, w);
    EXPECT_NE(ToHex(b), kC3Cipher);
    // Standard AES-256 under the group-reversed key (OpenSSL's answer):
    // 03020100 07060504 ... 1f1e1d1c.
    EXPECT_EQ(ToHex(b), "d5a1472c5287d01a80799334144bd3f3");
}

TEST_P(KeyWordOrder, PalindromicKeyGroupsGiveStandardAes) {
    const TKey256 zero{};
    TRoundKeys w;
    ExpandKey(w, zero);
    TBlock128 b{};
    Encipher(b, w);
    EXPECT_EQ(ToHex(b), "dc95c078a2408989ad48a21492842087");  // ECBVarTxt256 COUNT = 0's key and block
}

class Cipher : public CipherPathTest {};
INSTANTIATE_TEST_SUITE_P(EveryPath, Cipher, testing::ValuesIn(SupportedCipherPaths()), test::ParamName());

TEST_P(Cipher, DecryptUndoesEncryptAndLeavesKeyAndScheduleAlone) {
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const Bytes k = test::RandomBytes(32, seed), p = test::RandomBytes(16, seed + 1000);
        const TKey256 key = test::KeyBuffer(k.data());
        TRoundKeys w;
        ExpandKey(w, key);
        const TRoundKeys schedule = w;
        TBlock128 b;
        std::copy(p.begin(), p.end(), b.begin());
        Encipher(b, w);
        Decipher(b, w);
        ASSERT_EQ(ToHex(b), ToHex(p));
        ASSERT_EQ(w, schedule);
        ASSERT_EQ(key, test::KeyBuffer(k.data()));
    }
}

// A source that hands out its bytes in the read sizes given.
class ChoppySource : public ByteSource {
public:
    ChoppySource(Bytes data, std::vector<std::size_t> sizes) : data_(std::move(data)), sizes_(std::move(sizes)) {}
    std::size_t Read(void* buffer, std::size_t count) override {
        std::size_t n = std::min({count, data_.size() - pos_, next_ < sizes_.size() ? sizes_[next_++] : count});
        std::memcpy(buffer, data_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    Bytes data_;
    std::vector<std::size_t> sizes_;
    std::size_t pos_ = 0, next_ = 0;
};

// The loops on each path; the expected blocks come from the portable
// EncryptBlock and DecryptBlock.
class StreamLoops : public CipherPathTest {};

// The two loops on a schedule, as the text operations' step-by-step form calls them.
using StreamLoop = void (*)(ByteSource&, ByteSink&, const TRoundKeys&);
const StreamLoop kStreamLoops[] = {EncryptStream, DecryptStream};
INSTANTIATE_TEST_SUITE_P(EveryPath, StreamLoops, testing::ValuesIn(SupportedCipherPaths()), test::ParamName());

TEST_P(StreamLoops, WriteOneBlockPerStartedBlock) {
    TRoundKeys w;
    ExpandKey(w, TKey256{});
    for (auto [in, out] : std::vector<std::pair<std::size_t, std::size_t>>{
             {0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}, {20, 32}, {5000, 5008}}) {
        TStringStream src(std::string(in, 'x')), dst;
        EncryptStream(src, dst, w);
        EXPECT_EQ(dst.Size(), out) << in;
        TStringStream src2(std::string(in, 'x')), dst2;
        DecryptStream(src2, dst2, w);
        EXPECT_EQ(dst2.Size(), out) << in;
        EncryptStream(src, dst, w);  // a source at its end adds nothing
        EXPECT_EQ(dst.Size(), out);
    }
}

TEST_P(StreamLoops, ShortLastReadIsZeroFilledAndRoundTrips) {
    TRoundKeys w;
    ExpandKey(w, test::KeyBuffer(test::RandomBytes(32, 7).data()));
    TStringStream abc("abc"), out;
    EncryptStream(abc, out, w);
    TBlock128 b{'a', 'b', 'c'};
    EncryptBlock(b, w);
    EXPECT_EQ(test::ToHex(out.DataString()), ToHex(b));

    // Decrypting 20 bytes: the last 4 are deciphered as 4 bytes and 12 zeros.
    const Bytes twenty = test::RandomBytes(20, 9);
    TStringStream src(std::string(twenty.begin(), twenty.end())), plain;
    DecryptStream(src, plain, w);
    ASSERT_EQ(plain.Size(), 32u);
    TBlock128 last{};
    std::copy(twenty.begin() + 16, twenty.end(), last.begin());
    DecryptBlock(last, w);
    EXPECT_EQ(test::ToHex(plain.DataString()).substr(32), ToHex(last));

    const std::string text = "El cifrado de un texto de prueba, m\xE1s largo que un bloque.";
    TStringStream s1(text), c1, p1;
    EncryptStream(s1, c1, w);
    c1.SetPosition(0);
    DecryptStream(c1, p1, w);
    EXPECT_EQ(p1.DataString(), text + std::string((16 - text.size() % 16) % 16, '\0'));
}

TEST_P(StreamLoops, ReadSizesChangeOnlyWherePartialBlocksAre) {
    // A read of 1..15 bytes still yields a whole block, as a loop that reads
    // 16 bytes at a time would give for the same reads.
    TRoundKeys w;
    ExpandKey(w, TKey256{});
    const Bytes data = test::RandomBytes(100, 3);
    ChoppySource src(data, {16, 20, 4, 60});
    TStringStream out;
    EncryptStream(src, out, w);
    Bytes expected;
    std::size_t pos = 0;
    for (std::size_t n : {16, 16, 4, 4, 16, 16, 16, 12}) {
        TBlock128 b{};
        std::copy_n(data.begin() + pos, n, b.begin());
        pos += n;
        EncryptBlock(b, w);
        expected.insert(expected.end(), b.begin(), b.end());
    }
    EXPECT_EQ(test::ToHex(out.DataString()), ToHex(expected));
}

// Hides a stream's kind, so that the loops can reach it only through Read
// and WriteExact.
class Hidden : public ByteSource, public ByteSink {
public:
    explicit Hidden(TMemoryStream& stream) : stream_(stream) {}
    std::size_t Read(void* buffer, std::size_t count) override { return stream_.Read(buffer, count); }
    void WriteExact(const void* buffer, std::size_t count) override { stream_.WriteExact(buffer, count); }

private:
    TMemoryStream& stream_;
};

std::string Contents(const TMemoryStream& m) { return {reinterpret_cast<const char*>(m.Memory()), m.Size()}; }

// The loops read and write memory streams in place; what they leave behind
// (bytes, sizes, positions) is what Read and WriteExact leave behind,
// wherever the streams stand and whatever they held.
TEST_P(StreamLoops, MemoryStreamsInPlaceAsThroughReadsAndWrites) {
    TRoundKeys w;
    ExpandKey(w, test::KeyBuffer(test::RandomBytes(32, 11).data()));
    const Bytes data = test::RandomBytes(40000, 12);
    const std::string held = "bytes the destination held before";
    struct Start {
        std::size_t sourcePosition, destinationSize, destinationPosition;
    };
    const Start starts[] = {{0, 0, 0}, {5, 0, 0}, {0, 33, 0}, {0, 33, 20}, {0, 33, 33}, {3, 10, 30}, {40000, 33, 7}, {39990, 0, 0}};
    for (const Start& start : starts) {
        for (StreamLoop loop : kStreamLoops) {
            TMemoryStream sources[2], destinations[2];
            for (int i = 0; i < 2; ++i) {
                sources[i].WriteExact(data.data(), data.size());
                sources[i].SetPosition(start.sourcePosition);
                destinations[i].WriteExact(held.data(), start.destinationSize);
                destinations[i].SetPosition(start.destinationPosition);
            }
            Hidden source(sources[0]), destination(destinations[0]);
            loop(source, destination, w);
            loop(sources[1], destinations[1], w);
            EXPECT_EQ(test::ToHex(Contents(destinations[1])), test::ToHex(Contents(destinations[0])))
                << start.sourcePosition << " " << start.destinationSize << " " << start.destinationPosition;
            EXPECT_EQ(destinations[1].Position(), destinations[0].Position());
            EXPECT_EQ(sources[1].Position(), sources[0].Position());

            // A string stream as the source, read in place too.
            TStringStream text(std::string(data.begin(), data.end()));
            text.SetPosition(start.sourcePosition);
            TMemoryStream fromText;
            loop(text, fromText, w);
            const std::size_t written = destinations[1].Position() - start.destinationPosition;
            EXPECT_EQ(Contents(fromText), Contents(destinations[1]).substr(start.destinationPosition, written));
        }
    }
}

TEST_P(StreamLoops, OneMemoryStreamOnBothSides) {
    TRoundKeys w;
    ExpandKey(w, TKey256{});
    const Bytes data = test::RandomBytes(1000, 13);
    TMemoryStream both, copy;
    both.WriteExact(data.data(), data.size());
    both.SetPosition(0);
    copy.WriteExact(data.data(), data.size());
    copy.SetPosition(0);
    Hidden source(copy), destination(copy);
    EncryptStream(both, both, w);
    EncryptStream(source, destination, w);
    EXPECT_EQ(Contents(both), Contents(copy));
    EXPECT_EQ(both.Position(), copy.Position());
}

class FullSink : public ByteSink {
public:
    explicit FullSink(std::size_t room) : room_(room) {}
    void WriteExact(const void*, std::size_t count) override {
        if (count > room_) throw EWriteError();
        room_ -= count;
        written += count;
    }
    std::size_t written = 0;

private:
    std::size_t room_;
};

TEST_P(StreamLoops, AFullDestinationFailsWithTheWriteError) {
    TRoundKeys w;
    ExpandKey(w, TKey256{});
    TStringStream src(std::string(64, 'a'));
    FullSink sink(10);
    try {
        EncryptStream(src, sink, w);
        FAIL() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_STREQ(e.what(), "Stream write error");
    }
}

}  // namespace
}  // namespace velvarin
