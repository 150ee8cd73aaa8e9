// The bitsliced cipher: see Bitsliced.h for the layout of the planes.
#include "cipher/Bitsliced.h"

#include <cstring>
#include <new>

#include "cipher/CipherKernels.h"
#include "platform/Secret.h"

namespace velvarin::detail::bitsliced {

namespace {

using std::uint32_t;
using std::uint64_t;

// Exchanges the bits of `a` under `high` (shifted down by `shift`) with the
// bits of `b` under `low` (shifted up).
inline void SwapBits(uint64_t& a, uint64_t& b, uint64_t low, int shift) {
    const uint64_t x = (a & low) | ((b & low) << shift);
    const uint64_t y = ((a >> shift) & low) | (b & ~low);
    a = x;
    b = y;
}

// Transposes the eight 8x8 bit squares of eight words: bit j of byte k of
// word i becomes bit 8k + i of word j. Its own inverse.
inline void Transpose(Planes& q) {
    for (int i = 0; i < 8; i += 2) SwapBits(q[i], q[i + 1], 0x5555555555555555u, 1);
    for (int i : {0, 1, 4, 5}) SwapBits(q[i], q[i + 2], 0x3333333333333333u, 2);
    for (int i = 0; i < 4; ++i) SwapBits(q[i], q[i + 4], 0x0F0F0F0F0F0F0F0Fu, 4);
}

// Byte r of a column word to byte 2r of the result, and back.
inline uint64_t Spread(uint32_t column) {
    uint64_t x = column;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFu;
    x = (x | (x << 8)) & 0x00FF00FF00FF00FFu;
    return x;
}

inline uint32_t Gather(uint64_t x) {
    x &= 0x00FF00FF00FF00FFu;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFu;
    return static_cast<uint32_t>(x | (x >> 16));
}

inline uint32_t LoadColumn(const std::uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline void StoreColumn(std::uint8_t* p, uint32_t x) {
    p[0] = static_cast<std::uint8_t>(x);
    p[1] = static_cast<std::uint8_t>(x >> 8);
    p[2] = static_cast<std::uint8_t>(x >> 16);
    p[3] = static_cast<std::uint8_t>(x >> 24);
}

inline uint64_t RotateRight(uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

// Multiplication by x in GF(2^8), on planes: the top bit folds back into
// bits 0, 1, 3 and 4 (the polynomial 0x11B).
inline void Times2(const Planes& a, Planes& r) {
    r[0] = a[7];
    r[1] = a[0] ^ a[7];
    r[2] = a[1];
    r[3] = a[2] ^ a[7];
    r[4] = a[3] ^ a[7];
    r[5] = a[4];
    r[6] = a[5];
    r[7] = a[6];
}

// The inverse of the S-box's affine map, constant included:
// y -> A^-1 (y ^ 0x63), which takes S(x) back to the inverse of x.
inline void InverseAffine(Planes& q) {
    Planes y;
    std::memcpy(y, q, sizeof y);
    for (int i = 0; i < 8; ++i) q[i] = y[(i + 2) % 8] ^ y[(i + 5) % 8] ^ y[(i + 7) % 8];
    q[0] = ~q[0];  // the constant 0x05
    q[2] = ~q[2];
}

}  // namespace

void Load(const std::uint8_t* blocks, Planes& q) {
    // Word 4h + b holds block b's columns h and h + 2, their bytes
    // alternating; the transposition then puts row r, column c of block b
    // at bit 16r + 4c + b.
    for (int b = 0; b < 4; ++b) {
        const std::uint8_t* block = blocks + 16 * b;
        q[b] = Spread(LoadColumn(block)) | (Spread(LoadColumn(block + 8)) << 8);
        q[4 + b] = Spread(LoadColumn(block + 4)) | (Spread(LoadColumn(block + 12)) << 8);
    }
    Transpose(q);
}

void Store(const Planes& planes, std::uint8_t* blocks) {
    Planes q;
    std::memcpy(q, planes, sizeof q);
    Transpose(q);
    for (int b = 0; b < 4; ++b) {
        std::uint8_t* block = blocks + 16 * b;
        StoreColumn(block, Gather(q[b]));
        StoreColumn(block + 8, Gather(q[b] >> 8));
        StoreColumn(block + 4, Gather(q[4 + b]));
        StoreColumn(block + 12, Gather(q[4 + b] >> 8));
    }
}

void SubBytes(Planes& q) {
    // The circuit of Boyar and Peralta ("A depth-16 circuit for the AES
    // S-box", 2011): 113 gates, x0 and s0 the most significant bits.
    const uint64_t x0 = q[7], x1 = q[6], x2 = q[5], x3 = q[4], x4 = q[3], x5 = q[2], x6 = q[1], x7 = q[0];

    // Top linear layer.
    const uint64_t y14 = x3 ^ x5;
    const uint64_t y13 = x0 ^ x6;
    const uint64_t y9 = x0 ^ x3;
    const uint64_t y8 = x0 ^ x5;
    const uint64_t t0 = x1 ^ x2;
    const uint64_t y1 = t0 ^ x7;
    const uint64_t y4 = y1 ^ x3;
    const uint64_t y12 = y13 ^ y14;
    const uint64_t y2 = y1 ^ x0;
    const uint64_t y5 = y1 ^ x6;
    const uint64_t y3 = y5 ^ y8;
    const uint64_t t1 = x4 ^ y12;
    const uint64_t y15 = t1 ^ x5;
    const uint64_t y20 = t1 ^ x1;
    const uint64_t y6 = y15 ^ x7;
    const uint64_t y10 = y15 ^ t0;
    const uint64_t y11 = y20 ^ y9;
    const uint64_t y7 = x7 ^ y11;
    const uint64_t y17 = y10 ^ y11;
    const uint64_t y19 = y10 ^ y8;
    const uint64_t y16 = t0 ^ y11;
    const uint64_t y21 = y13 ^ y16;
    const uint64_t y18 = x0 ^ y16;

    // Middle, non-linear layer: the inversion in GF(2^4)^2.
    const uint64_t t2 = y12 & y15;
    const uint64_t t3 = y3 & y6;
    const uint64_t t4 = t3 ^ t2;
    const uint64_t t5 = y4 & x7;
    const uint64_t t6 = t5 ^ t2;
    const uint64_t t7 = y13 & y16;
    const uint64_t t8 = y5 & y1;
    const uint64_t t9 = t8 ^ t7;
    const uint64_t t10 = y2 & y7;
    const uint64_t t11 = t10 ^ t7;
    const uint64_t t12 = y9 & y11;
    const uint64_t t13 = y14 & y17;
    const uint64_t t14 = t13 ^ t12;
    const uint64_t t15 = y8 & y10;
    const uint64_t t16 = t15 ^ t12;
    const uint64_t t17 = t4 ^ t14;
    const uint64_t t18 = t6 ^ t16;
    const uint64_t t19 = t9 ^ t14;
    const uint64_t t20 = t11 ^ t16;
    const uint64_t t21 = t17 ^ y20;
    const uint64_t t22 = t18 ^ y19;
    const uint64_t t23 = t19 ^ y21;
    const uint64_t t24 = t20 ^ y18;
    const uint64_t t25 = t21 ^ t22;
    const uint64_t t26 = t21 & t23;
    const uint64_t t27 = t24 ^ t26;
    const uint64_t t28 = t25 & t27;
    const uint64_t t29 = t28 ^ t22;
    const uint64_t t30 = t23 ^ t24;
    const uint64_t t31 = t22 ^ t26;
    const uint64_t t32 = t31 & t30;
    const uint64_t t33 = t32 ^ t24;
    const uint64_t t34 = t23 ^ t33;
    const uint64_t t35 = t27 ^ t33;
    const uint64_t t36 = t24 & t35;
    const uint64_t t37 = t36 ^ t34;
    const uint64_t t38 = t27 ^ t36;
    const uint64_t t39 = t29 & t38;
    const uint64_t t40 = t25 ^ t39;
    const uint64_t t41 = t40 ^ t37;
    const uint64_t t42 = t29 ^ t33;
    const uint64_t t43 = t29 ^ t40;
    const uint64_t t44 = t33 ^ t37;
    const uint64_t t45 = t42 ^ t41;
    const uint64_t z0 = t44 & y15;
    const uint64_t z1 = t37 & y6;
    const uint64_t z2 = t33 & x7;
    const uint64_t z3 = t43 & y16;
    const uint64_t z4 = t40 & y1;
    const uint64_t z5 = t29 & y7;
    const uint64_t z6 = t42 & y11;
    const uint64_t z7 = t45 & y17;
    const uint64_t z8 = t41 & y10;
    const uint64_t z9 = t44 & y12;
    const uint64_t z10 = t37 & y3;
    const uint64_t z11 = t33 & y4;
    const uint64_t z12 = t43 & y13;
    const uint64_t z13 = t40 & y5;
    const uint64_t z14 = t29 & y2;
    const uint64_t z15 = t42 & y9;
    const uint64_t z16 = t45 & y14;
    const uint64_t z17 = t41 & y8;

    // Bottom linear layer, the affine constant 0x63 as the complements.
    const uint64_t t46 = z15 ^ z16;
    const uint64_t t47 = z10 ^ z11;
    const uint64_t t48 = z5 ^ z13;
    const uint64_t t49 = z9 ^ z10;
    const uint64_t t50 = z2 ^ z12;
    const uint64_t t51 = z2 ^ z5;
    const uint64_t t52 = z7 ^ z8;
    const uint64_t t53 = z0 ^ z3;
    const uint64_t t54 = z6 ^ z7;
    const uint64_t t55 = z16 ^ z17;
    const uint64_t t56 = z12 ^ t48;
    const uint64_t t57 = t50 ^ t53;
    const uint64_t t58 = z4 ^ t46;
    const uint64_t t59 = z3 ^ t54;
    const uint64_t t60 = t46 ^ t57;
    const uint64_t t61 = z14 ^ t57;
    const uint64_t t62 = t52 ^ t58;
    const uint64_t t63 = t49 ^ t58;
    const uint64_t t64 = z4 ^ t59;
    const uint64_t t65 = t61 ^ t62;
    const uint64_t t66 = z1 ^ t63;
    const uint64_t s0 = t59 ^ t63;
    const uint64_t s6 = ~(t56 ^ t62);
    const uint64_t s7 = ~(t48 ^ t60);
    const uint64_t t67 = t64 ^ t65;
    const uint64_t s3 = t53 ^ t66;
    const uint64_t s4 = t51 ^ t66;
    const uint64_t s5 = t47 ^ t65;
    const uint64_t s1 = ~(t64 ^ s3);
    const uint64_t s2 = ~(t55 ^ t67);

    q[7] = s0;
    q[6] = s1;
    q[5] = s2;
    q[4] = s3;
    q[3] = s4;
    q[2] = s5;
    q[1] = s6;
    q[0] = s7;
}

void InvSubBytes(Planes& q) {
    // S^-1 = G . S . G with G the inverse affine map: G(S(x)) is the
    // inverse of x, and G(y) is the inverse of S^-1(y).
    InverseAffine(q);
    SubBytes(q);
    InverseAffine(q);
}

void ShiftRows(Planes& q) {
    // Row r (bits 16r to 16r + 15) turns by r columns of 4 bits.
    for (uint64_t& x : q) {
        x = (x & 0x000000000000FFFFu) |
            ((x & 0x00000000FFF00000u) >> 4) | ((x & 0x00000000000F0000u) << 12) |
            ((x & 0x0000FF0000000000u) >> 8) | ((x & 0x000000FF00000000u) << 8) |
            ((x & 0xF000000000000000u) >> 12) | ((x & 0x0FFF000000000000u) << 4);
    }
}

void InvShiftRows(Planes& q) {
    for (uint64_t& x : q) {
        x = (x & 0x000000000000FFFFu) |
            ((x & 0x000000000FFF0000u) << 4) | ((x & 0x00000000F0000000u) >> 12) |
            ((x & 0x0000FF0000000000u) >> 8) | ((x & 0x000000FF00000000u) << 8) |
            ((x & 0x000F000000000000u) << 12) | ((x & 0xFFF0000000000000u) >> 4);
    }
}

void MixColumns(Planes& q) {
    // Row r of a column becomes 2(a_r + a_r+1) + a_r+1 + a_r+2 + a_r+3; a
    // turn of 16 bits brings row r + 1 to row r.
    Planes d, d2;
    uint64_t next[8];
    for (int i = 0; i < 8; ++i) {
        next[i] = RotateRight(q[i], 16);
        d[i] = q[i] ^ next[i];
    }
    Times2(d, d2);
    for (int i = 0; i < 8; ++i) q[i] = d2[i] ^ next[i] ^ RotateRight(d[i], 32);
}

void InvMixColumns(Planes& q) {
    // The inverse matrix is MixColumns times 4x^2 + 5: first each row r
    // becomes a_r + 4(a_r + a_r+2).
    Planes d, d2, d4;
    for (int i = 0; i < 8; ++i) d[i] = q[i] ^ RotateRight(q[i], 32);
    Times2(d, d2);
    Times2(d2, d4);
    for (int i = 0; i < 8; ++i) q[i] ^= d4[i];
    MixColumns(q);
}

uint32_t SubWord(uint32_t x) {
    // The word's bytes in bytes 0-3 of the first word; the other bytes go
    // through the circuit too and are dropped.
    Planes q = {x, 0, 0, 0, 0, 0, 0, 0};
    Transpose(q);
    SubBytes(q);
    Transpose(q);
    const uint32_t result = static_cast<uint32_t>(q[0]);
    Wipe(q, sizeof q);
    return result;
}

void ExpandKey(TRoundKeys& w, const TKey256& k) {
    // The key word order: each 4-byte group read least significant byte
    // first, as in the reference.
    for (int i = 0; i < 8; ++i) w[i] = LoadColumn(k.data() + 4 * i);
    static constexpr std::uint8_t kRcon[8] = {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};
    for (int i = 8; i < 60; ++i) {
        uint32_t t = w[i - 1];
        // Branches on the public position only.
        if (i % 8 == 0) {
            t = SubWord((t << 8) | (t >> 24)) ^ (uint32_t{kRcon[i / 8]} << 24);
        } else if (i % 8 == 4) {
            t = SubWord(t);
        }
        w[i] = w[i - 8] ^ t;
    }
}

void MakeSchedule(const TRoundKeys& w, Schedule& schedule) {
    for (int r = 0; r < 15; ++r) {
        // The round key as AddRoundKey takes it, bits 31-24 of each word
        // first, in all four blocks.
        std::uint8_t blocks[64];
        for (int b = 0; b < 4; ++b)
            for (int c = 0; c < 4; ++c) {
                const uint32_t k = w[4 * r + c];
                std::uint8_t* p = blocks + 16 * b + 4 * c;
                p[0] = static_cast<std::uint8_t>(k >> 24);
                p[1] = static_cast<std::uint8_t>(k >> 16);
                p[2] = static_cast<std::uint8_t>(k >> 8);
                p[3] = static_cast<std::uint8_t>(k);
            }
        Load(blocks, schedule.round[r]);
        Wipe(blocks, sizeof blocks);
    }
}

namespace {

inline void AddRoundKey(Planes& q, const std::uint64_t (&key)[8]) {
    for (int i = 0; i < 8; ++i) q[i] ^= key[i];
}

void EncryptFour(const Schedule& s, Planes& q) {
    AddRoundKey(q, s.round[0]);
    for (int r = 1; r < 14; ++r) {
        SubBytes(q);
        ShiftRows(q);
        MixColumns(q);
        AddRoundKey(q, s.round[r]);
    }
    SubBytes(q);
    ShiftRows(q);
    AddRoundKey(q, s.round[14]);
}

void DecryptFour(const Schedule& s, Planes& q) {
    AddRoundKey(q, s.round[14]);
    for (int r = 13; r > 0; --r) {
        InvShiftRows(q);
        InvSubBytes(q);
        AddRoundKey(q, s.round[r]);
        InvMixColumns(q);
    }
    InvShiftRows(q);
    InvSubBytes(q);
    AddRoundKey(q, s.round[0]);
}

template <void (*kFour)(const Schedule&, Planes&)>
void Blocks(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Planes q;
    for (; count >= 4; count -= 4, in += 64, out += 64) {
        Load(in, q);
        kFour(schedule, q);
        Store(q, out);
    }
    if (count > 0) {
        std::uint8_t last[64] = {};
        std::memcpy(last, in, 16 * count);
        Load(last, q);
        kFour(schedule, q);
        Store(q, last);
        std::memcpy(out, last, 16 * count);
        Wipe(last, sizeof last);
    }
    Wipe(q, sizeof q);
}

}  // namespace

void EncryptBlocks(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Blocks<EncryptFour>(schedule, in, out, count);
}

void DecryptBlocks(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Blocks<DecryptFour>(schedule, in, out, count);
}

}  // namespace velvarin::detail::bitsliced

namespace velvarin::detail {

static_assert(sizeof(bitsliced::Schedule) <= KeyedCipher::kScheduleBytes);

void BitslicedKeySchedule(const TKey256& key, void* schedule) {
    SecretArray<std::uint32_t, 60> w;
    bitsliced::ExpandKey(w.Get(), key);
    bitsliced::MakeSchedule(w.Get(), *new (schedule) bitsliced::Schedule);
}

void BitslicedEncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    bitsliced::EncryptBlocks(*static_cast<const bitsliced::Schedule*>(schedule), in, out, count);
}

void BitslicedDecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    bitsliced::DecryptBlocks(*static_cast<const bitsliced::Schedule*>(schedule), in, out, count);
}

}  // namespace velvarin::detail
