// Portable AES-256. This is the reference the whole system is measured
// against, and the path taken where the processor has no AES instructions:
// plain table lookups and field products through log tables.
//
// NOT constant-time: SBox, InvSBox and the log tables are indexed by bytes of
// the key and the text, so the time taken can depend on them through the
// cache. The hardware paths (CipherPath.h) do not look anything up.
#include "cipher/AES.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "cipher/CipherKernels.h"
#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin {

const std::uint8_t SBox[256] = {
    0x63, 0x7c, 0x77, 0x7b, 0xf2, 0x6b, 0x6f, 0xc5, 0x30, 0x01, 0x67, 0x2b, 0xfe, 0xd7, 0xab, 0x76,
    0xca, 0x82, 0xc9, 0x7d, 0xfa, 0x59, 0x47, 0xf0, 0xad, 0xd4, 0xa2, 0xaf, 0x9c, 0xa4, 0x72, 0xc0,
    0xb7, 0xfd, 0x93, 0x26, 0x36, 0x3f, 0xf7, 0xcc, 0x34, 0xa5, 0xe5, 0xf1, 0x71, 0xd8, 0x31, 0x15,
    0x04, 0xc7, 0x23, 0xc3, 0x18, 0x96, 0x05, 0x9a, 0x07, 0x12, 0x80, 0xe2, 0xeb, 0x27, 0xb2, 0x75,
    0x09, 0x83, 0x2c, 0x1a, 0x1b, 0x6e, 0x5a, 0xa0, 0x52, 0x3b, 0xd6, 0xb3, 0x29, 0xe3, 0x2f, 0x84,
    0x53, 0xd1, 0x00, 0xed, 0x20, 0xfc, 0xb1, 0x5b, 0x6a, 0xcb, 0xbe, 0x39, 0x4a, 0x4c, 0x58, 0xcf,
    0xd0, 0xef, 0xaa, 0xfb, 0x43, 0x4d, 0x33, 0x85, 0x45, 0xf9, 0x02, 0x7f, 0x50, 0x3c, 0x9f, 0xa8,
    0x51, 0xa3, 0x40, 0x8f, 0x92, 0x9d, 0x38, 0xf5, 0xbc, 0xb6, 0xda, 0x21, 0x10, 0xff, 0xf3, 0xd2,
    0xcd, 0x0c, 0x13, 0xec, 0x5f, 0x97, 0x44, 0x17, 0xc4, 0xa7, 0x7e, 0x3d, 0x64, 0x5d, 0x19, 0x73,
    0x60, 0x81, 0x4f, 0xdc, 0x22, 0x2a, 0x90, 0x88, 0x46, 0xee, 0xb8, 0x14, 0xde, 0x5e, 0x0b, 0xdb,
    0xe0, 0x32, 0x3a, 0x0a, 0x49, 0x06, 0x24, 0x5c, 0xc2, 0xd3, 0xac, 0x62, 0x91, 0x95, 0xe4, 0x79,
    0xe7, 0xc8, 0x37, 0x6d, 0x8d, 0xd5, 0x4e, 0xa9, 0x6c, 0x56, 0xf4, 0xea, 0x65, 0x7a, 0xae, 0x08,
    0xba, 0x78, 0x25, 0x2e, 0x1c, 0xa6, 0xb4, 0xc6, 0xe8, 0xdd, 0x74, 0x1f, 0x4b, 0xbd, 0x8b, 0x8a,
    0x70, 0x3e, 0xb5, 0x66, 0x48, 0x03, 0xf6, 0x0e, 0x61, 0x35, 0x57, 0xb9, 0x86, 0xc1, 0x1d, 0x9e,
    0xe1, 0xf8, 0x98, 0x11, 0x69, 0xd9, 0x8e, 0x94, 0x9b, 0x1e, 0x87, 0xe9, 0xce, 0x55, 0x28, 0xdf,
    0x8c, 0xa1, 0x89, 0x0d, 0xbf, 0xe6, 0x42, 0x68, 0x41, 0x99, 0x2d, 0x0f, 0xb0, 0x54, 0xbb, 0x16,
};

const std::uint8_t InvSBox[256] = {
    0x52, 0x09, 0x6a, 0xd5, 0x30, 0x36, 0xa5, 0x38, 0xbf, 0x40, 0xa3, 0x9e, 0x81, 0xf3, 0xd7, 0xfb,
    0x7c, 0xe3, 0x39, 0x82, 0x9b, 0x2f, 0xff, 0x87, 0x34, 0x8e, 0x43, 0x44, 0xc4, 0xde, 0xe9, 0xcb,
    0x54, 0x7b, 0x94, 0x32, 0xa6, 0xc2, 0x23, 0x3d, 0xee, 0x4c, 0x95, 0x0b, 0x42, 0xfa, 0xc3, 0x4e,
    0x08, 0x2e, 0xa1, 0x66, 0x28, 0xd9, 0x24, 0xb2, 0x76, 0x5b, 0xa2, 0x49, 0x6d, 0x8b, 0xd1, 0x25,
    0x72, 0xf8, 0xf6, 0x64, 0x86, 0x68, 0x98, 0x16, 0xd4, 0xa4, 0x5c, 0xcc, 0x5d, 0x65, 0xb6, 0x92,
    0x6c, 0x70, 0x48, 0x50, 0xfd, 0xed, 0xb9, 0xda, 0x5e, 0x15, 0x46, 0x57, 0xa7, 0x8d, 0x9d, 0x84,
    0x90, 0xd8, 0xab, 0x00, 0x8c, 0xbc, 0xd3, 0x0a, 0xf7, 0xe4, 0x58, 0x05, 0xb8, 0xb3, 0x45, 0x06,
    0xd0, 0x2c, 0x1e, 0x8f, 0xca, 0x3f, 0x0f, 0x02, 0xc1, 0xaf, 0xbd, 0x03, 0x01, 0x13, 0x8a, 0x6b,
    0x3a, 0x91, 0x11, 0x41, 0x4f, 0x67, 0xdc, 0xea, 0x97, 0xf2, 0xcf, 0xce, 0xf0, 0xb4, 0xe6, 0x73,
    0x96, 0xac, 0x74, 0x22, 0xe7, 0xad, 0x35, 0x85, 0xe2, 0xf9, 0x37, 0xe8, 0x1c, 0x75, 0xdf, 0x6e,
    0x47, 0xf1, 0x1a, 0x71, 0x1d, 0x29, 0xc5, 0x89, 0x6f, 0xb7, 0x62, 0x0e, 0xaa, 0x18, 0xbe, 0x1b,
    0xfc, 0x56, 0x3e, 0x4b, 0xc6, 0xd2, 0x79, 0x20, 0x9a, 0xdb, 0xc0, 0xfe, 0x78, 0xcd, 0x5a, 0xf4,
    0x1f, 0xdd, 0xa8, 0x33, 0x88, 0x07, 0xc7, 0x31, 0xb1, 0x12, 0x10, 0x59, 0x27, 0x80, 0xec, 0x5f,
    0x60, 0x51, 0x7f, 0xa9, 0x19, 0xb5, 0x4a, 0x0d, 0x2d, 0xe5, 0x7a, 0x9f, 0x93, 0xc9, 0x9c, 0xef,
    0xa0, 0xe0, 0x3b, 0x4d, 0xae, 0x2a, 0xf5, 0xb0, 0xc8, 0xeb, 0xbb, 0x3c, 0x83, 0x53, 0x99, 0x61,
    0x17, 0x2b, 0x04, 0x7e, 0xba, 0x77, 0xd6, 0x26, 0xe1, 0x69, 0x14, 0x63, 0x55, 0x21, 0x0c, 0x7d,
};

namespace {

// Shift-and-add field product, used only to build the log tables.
constexpr std::uint8_t SlowMul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if (b & 1) product ^= a;
        a = static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

struct LogTables {
    std::uint8_t antilog[256]{};
    std::uint8_t log[256]{};
};

constexpr LogTables MakeLogTables() {
    LogTables t;
    std::uint8_t x = 1;
    for (int i = 0; i < 256; ++i) {
        t.antilog[i] = x;
        x = SlowMul(x, 0xE5);
    }
    // Exponents 1..255, so that log(1) is 255, not 0; entry 0 stays 0.
    for (int e = 1; e <= 255; ++e) t.log[t.antilog[e]] = static_cast<std::uint8_t>(e);
    return t;
}

constexpr LogTables kLogTables = MakeLogTables();

}  // namespace

// Copied out of the constexpr tables so that they are plain arrays with a
// stable address, as the rest of the unit and the tests expect.
#define VELVARIN_ROW16(t, i)                                                                    \
    t[i + 0], t[i + 1], t[i + 2], t[i + 3], t[i + 4], t[i + 5], t[i + 6], t[i + 7], t[i + 8], \
        t[i + 9], t[i + 10], t[i + 11], t[i + 12], t[i + 13], t[i + 14], t[i + 15]
#define VELVARIN_TABLE256(t)                                                                     \
    VELVARIN_ROW16(t, 0), VELVARIN_ROW16(t, 16), VELVARIN_ROW16(t, 32), VELVARIN_ROW16(t, 48),     \
        VELVARIN_ROW16(t, 64), VELVARIN_ROW16(t, 80), VELVARIN_ROW16(t, 96), VELVARIN_ROW16(t, 112), \
        VELVARIN_ROW16(t, 128), VELVARIN_ROW16(t, 144), VELVARIN_ROW16(t, 160),                    \
        VELVARIN_ROW16(t, 176), VELVARIN_ROW16(t, 192), VELVARIN_ROW16(t, 208),                    \
        VELVARIN_ROW16(t, 224), VELVARIN_ROW16(t, 240)

const std::uint8_t AntilogTable[256] = {VELVARIN_TABLE256(kLogTables.antilog)};
const std::uint8_t LogTable[256] = {VELVARIN_TABLE256(kLogTables.log)};

#undef VELVARIN_TABLE256
#undef VELVARIN_ROW16

// Secret-indexed lookups, and a branch on zero: not constant-time.
std::uint8_t GFMul(std::uint8_t a, std::uint8_t b) {
    if (a == 0 || b == 0) return 0;
    unsigned sum = unsigned{LogTable[a]} + unsigned{LogTable[b]};  // 2..510
    return AntilogTable[sum % 255];
}

void SubBytes(TBlock128& s) {
    for (auto& b : s) b = SBox[b];
}

void InvSubBytes(TBlock128& s) {
    for (auto& b : s) b = InvSBox[b];
}

void ShiftRows(TBlock128& s) {
    TBlock128 t = s;
    for (int c = 0; c < 4; ++c)
        for (int r = 1; r < 4; ++r) s[4 * c + r] = t[4 * ((c + r) % 4) + r];
}

void InvShiftRows(TBlock128& s) {
    TBlock128 t = s;
    for (int c = 0; c < 4; ++c)
        for (int r = 1; r < 4; ++r) s[4 * c + r] = t[4 * ((c - r + 4) % 4) + r];
}

namespace {

// Each row of `m` gives the coefficients of a0..a3 for one new byte.
void MixWith(TBlock128& s, const std::uint8_t (&m)[4][4]) {
    for (int c = 0; c < 4; ++c) {
        const std::uint8_t a[4] = {s[4 * c], s[4 * c + 1], s[4 * c + 2], s[4 * c + 3]};
        for (int r = 0; r < 4; ++r) {
            s[4 * c + r] = static_cast<std::uint8_t>(GFMul(m[r][0], a[0]) ^ GFMul(m[r][1], a[1]) ^
                                                     GFMul(m[r][2], a[2]) ^ GFMul(m[r][3], a[3]));
        }
    }
}

constexpr std::uint8_t kMix[4][4] = {{2, 3, 1, 1}, {1, 2, 3, 1}, {1, 1, 2, 3}, {3, 1, 1, 2}};
constexpr std::uint8_t kInvMix[4][4] = {
    {0x0E, 0x0B, 0x0D, 0x09}, {0x09, 0x0E, 0x0B, 0x0D}, {0x0D, 0x09, 0x0E, 0x0B}, {0x0B, 0x0D, 0x09, 0x0E}};

}  // namespace

void MixColumns(TBlock128& s) { MixWith(s, kMix); }
void InvMixColumns(TBlock128& s) { MixWith(s, kInvMix); }

void AddRoundKey(TBlock128& s, const TRoundKeys& w, int round) {
    for (int c = 0; c < 4; ++c) {
        const std::uint32_t k = w[4 * round + c];
        s[4 * c] ^= static_cast<std::uint8_t>(k >> 24);
        s[4 * c + 1] ^= static_cast<std::uint8_t>(k >> 16);
        s[4 * c + 2] ^= static_cast<std::uint8_t>(k >> 8);
        s[4 * c + 3] ^= static_cast<std::uint8_t>(k);
    }
}

std::uint32_t SubWord(std::uint32_t x) {
    return (std::uint32_t{SBox[x >> 24]} << 24) | (std::uint32_t{SBox[(x >> 16) & 0xFF]} << 16) |
           (std::uint32_t{SBox[(x >> 8) & 0xFF]} << 8) | std::uint32_t{SBox[x & 0xFF]};
}

std::uint32_t RotWord(std::uint32_t x) { return (x << 8) | (x >> 24); }

std::uint32_t Rcon(int n) {
    std::uint8_t r = 1;
    for (int i = 1; i < n; ++i) r = GFMul(r, 2);
    return std::uint32_t{r} << 24;
}

void ExpandKey(TRoundKeys& w, const TKey256& k) {
    // The key word order: each 4-byte group of the buffer is read least
    // significant byte first. Every later step treats bits 31-24 as a word's
    // first byte. Encrypted texts depend on exactly this.
    for (int i = 0; i < 8; ++i) {
        w[i] = std::uint32_t{k[4 * i]} | (std::uint32_t{k[4 * i + 1]} << 8) |
               (std::uint32_t{k[4 * i + 2]} << 16) | (std::uint32_t{k[4 * i + 3]} << 24);
    }
    for (int i = 8; i < 60; ++i) {
        std::uint32_t t = w[i - 1];
        if (i % 8 == 0) {
            t = SubWord(RotWord(t)) ^ Rcon(i / 8);
        } else if (i % 8 == 4) {
            t = SubWord(t);
        }
        w[i] = w[i - 8] ^ t;
    }
}

void EncryptBlock(TBlock128& block, const TRoundKeys& w) {
    AddRoundKey(block, w, 0);
    for (int r = 1; r <= 13; ++r) {
        SubBytes(block);
        ShiftRows(block);
        MixColumns(block);
        AddRoundKey(block, w, r);
    }
    SubBytes(block);
    ShiftRows(block);
    AddRoundKey(block, w, 14);
}

void DecryptBlock(TBlock128& block, const TRoundKeys& w) {
    AddRoundKey(block, w, 14);
    for (int r = 13; r >= 1; --r) {
        InvShiftRows(block);
        InvSubBytes(block);
        AddRoundKey(block, w, r);
        InvMixColumns(block);
    }
    InvShiftRows(block);
    InvSubBytes(block);
    AddRoundKey(block, w, 0);
}

namespace detail {

void PortableEncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w) {
    for (std::size_t i = 0; i < count; ++i) {
        TBlock128 b;
        std::memcpy(b.data(), in + 16 * i, 16);
        EncryptBlock(b, w);
        std::memcpy(out + 16 * i, b.data(), 16);
    }
}

void PortableDecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w) {
    for (std::size_t i = 0; i < count; ++i) {
        TBlock128 b;
        std::memcpy(b.data(), in + 16 * i, 16);
        DecryptBlock(b, w);
        std::memcpy(out + 16 * i, b.data(), 16);
    }
}

void HardwareEncryptionKeys(const TRoundKeys& w, TAesRoundKeys& keys) {
    // Each word from bits 31-24 down, as AddRoundKey takes them.
    for (int i = 0; i < 60; ++i) {
        const std::uint32_t k = w[i];
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(k >> 24), static_cast<std::uint8_t>(k >> 16),
                                       static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)};
        std::memcpy(&keys.round[i / 4][4 * (i % 4)], bytes, 4);
    }
}

}  // namespace detail

namespace {

// In-memory streams are read and written in place rather than through Read
// and WriteExact. The bytes, sizes and positions come out the same; each
// chunk is just not copied twice on its way through the cipher.
struct InMemory {
    TMemoryStream* memorySource = nullptr;
    TStringStream* stringSource = nullptr;
    TMemoryStream* memoryDestination = nullptr;

    InMemory(ByteSource& source, ByteSink& destination)
        : memorySource(dynamic_cast<TMemoryStream*>(&source)),
          stringSource(dynamic_cast<TStringStream*>(&source)),
          memoryDestination(dynamic_cast<TMemoryStream*>(&destination)) {
        // One stream on both sides: the plain reads and writes decide how
        // they meet.
        if (memoryDestination != nullptr && memoryDestination == memorySource) {
            memorySource = nullptr;
            memoryDestination = nullptr;
        }
    }

    // Whether both sides are read and written in place, with no buffer between.
    bool InPlace() const { return (memorySource != nullptr || stringSource != nullptr) && memoryDestination != nullptr; }

    // Up to `count` bytes of the source, in place or read into `buffer`.
    const std::uint8_t* Read(ByteSource& source, std::uint8_t* buffer, std::size_t count, std::size_t& n) {
        if (memorySource != nullptr) return TakeInPlace(*memorySource, memorySource->Memory(), memorySource->Size(), count, n);
        if (stringSource != nullptr) {
            const std::string& text = stringSource->DataString();
            return TakeInPlace(*stringSource, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), count, n);
        }
        n = source.Read(buffer, count);
        return buffer;
    }

    // Where the next `count` bytes go: in place, grown as WriteExact grows
    // it (Written then moves the position), or `buffer`.
    std::uint8_t* Room(std::uint8_t* buffer, std::size_t count) {
        if (memoryDestination == nullptr) return buffer;
        const std::size_t position = memoryDestination->Position();
        if (count > SIZE_MAX - position) throw EOutOfMemory();
        if (position + count > memoryDestination->Size()) memoryDestination->SetSize(position + count);
        return memoryDestination->Memory() + position;
    }

    void Written(ByteSink& destination, const std::uint8_t* buffer, std::size_t count) {
        if (memoryDestination == nullptr) {
            destination.WriteExact(buffer, count);
        } else {
            memoryDestination->SetPosition(memoryDestination->Position() + count);
        }
    }

private:
    template <typename Stream>
    static const std::uint8_t* TakeInPlace(Stream& stream, const std::uint8_t* data, std::size_t size,
                                           std::size_t count, std::size_t& n) {
        const std::size_t position = stream.Position();
        if (position >= size) {
            n = 0;
            return data;
        }
        n = std::min(count, size - position);
        stream.SetPosition(position + n);
        return data + position;
    }
};

constexpr std::size_t kChunk = 16 * 1024;

// Reads the source a chunk at a time rather than 16 bytes at a time. The
// output is the same as a block-by-block loop: every read's whole blocks, and
// a read that ends in 1 to 15 bytes gives one more block filled up with zeros.
// The chunk stays in the first-level cache while the cipher runs over it.
// `chunk` (kChunk bytes) is where a stream not taken in place is read into or
// written from; it may be null when both are taken in place.
void Run(InMemory& inMemory, ByteSource& source, ByteSink& destination, const TRoundKeys& w,
         detail::BlocksFunction blocks, std::uint8_t* chunk) {
    for (;;) {
        std::size_t n = 0;
        const std::uint8_t* in = inMemory.Read(source, chunk, kChunk, n);
        if (n == 0) break;
        const std::size_t whole = n / 16, rest = n % 16, rounded = 16 * whole + (rest != 0 ? 16 : 0);
        std::uint8_t* out = inMemory.Room(chunk, rounded);
        blocks(in, out, whole, w);
        if (rest != 0) {  // the last block, filled up with zeros
            SecretArray<std::uint8_t, 16> last;
            last.Get().fill(0);
            std::memcpy(last.Data(), in + 16 * whole, rest);
            blocks(last.Data(), out + 16 * whole, 1, w);
        }
        inMemory.Written(destination, out, rounded);
    }
}

void RunStream(ByteSource& source, ByteSink& destination, const TRoundKeys& w, detail::BlocksFunction blocks) {
    InMemory inMemory(source, destination);
    if (inMemory.InPlace()) return Run(inMemory, source, destination, w, blocks, nullptr);
    // The text passes through the chunk: it is wiped on the way out.
    SecretArray<std::uint8_t, kChunk> chunk;
    Run(inMemory, source, destination, w, blocks, chunk.Data());
}

}  // namespace

void EncryptStream(ByteSource& source, ByteSink& destination, const TRoundKeys& w) {
    RunStream(source, destination, w, EncryptBlocks);
}

void DecryptStream(ByteSource& source, ByteSink& destination, const TRoundKeys& w) {
    RunStream(source, destination, w, DecryptBlocks);
}

}  // namespace velvarin
