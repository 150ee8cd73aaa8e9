// The reference cipher: the key expansion and one block each way, exactly as
// the tables and steps of AesSteps.h give them. Every cipher path is held to
// it; it is no path itself (its tables are looked up by key and text bytes),
// and where the processor has no AES instructions the bitsliced path runs.
// It also gives the instructions' round keys from its schedule.
#include "cipher/AES.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "cipher/AesSteps.h"
#include "cipher/CipherKernels.h"
#include "platform/Secret.h"

namespace velvarin {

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

}  // namespace velvarin
