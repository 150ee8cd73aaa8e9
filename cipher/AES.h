// AES-256 block cipher (unit AES).
//
// FIPS-197 AES-256 with one deliberate difference that every encrypted text
// rests on: the 32-byte key buffer enters the key schedule as eight
// little-endian 32-bit words. Given buffer k, the cipher is standard AES-256
// under the key whose 4-byte groups are k's groups with their bytes reversed.
// Never "fix" this: texts already encrypted would stop decrypting.
//
// State layout: byte 4c + r of a block is row r, column c. In a schedule
// word, bits 31-24 are row 0 and bits 7-0 are row 3.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "stream/Streams.h"

namespace velvarin {

using TBlock128 = std::array<std::uint8_t, 16>;
using TKey256 = std::array<std::uint8_t, 32>;
using TRoundKeys = std::array<std::uint32_t, 60>;

extern const std::uint8_t SBox[256];
extern const std::uint8_t InvSBox[256];
// AntilogTable[i] = 0xE5^i in GF(2^8); LogTable[x] = e in 1..255 with 0xE5^e = x.
extern const std::uint8_t AntilogTable[256];
extern const std::uint8_t LogTable[256];

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1, through the log tables.
std::uint8_t GFMul(std::uint8_t a, std::uint8_t b);

// Round steps, as FIPS-197 defines them, on the state in place.
void SubBytes(TBlock128& state);
void InvSubBytes(TBlock128& state);
void ShiftRows(TBlock128& state);
void InvShiftRows(TBlock128& state);
void MixColumns(TBlock128& state);
void InvMixColumns(TBlock128& state);
void AddRoundKey(TBlock128& state, const TRoundKeys& w, int round);

// Word steps of the key expansion.
std::uint32_t SubWord(std::uint32_t x);
std::uint32_t RotWord(std::uint32_t x);
std::uint32_t Rcon(int n);  // n = 1..7

void ExpandKey(TRoundKeys& w, const TKey256& key);
void EncryptBlock(TBlock128& block, const TRoundKeys& w);
void DecryptBlock(TBlock128& block, const TRoundKeys& w);

// Enciphers (deciphers) `count` whole 16-byte blocks from `in` to `out`,
// each on its own, on the cipher path in use (cipher/CipherPath.h); `in` and
// `out` are the same buffer or do not overlap.
void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);
void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);

// Carry the rest of `source` through the cipher onto `destination`, block by
// block (ECB). A last block of 1 to 15 bytes is filled up with zero bytes.
// Only a read that returns 0 ends the loop.
void EncryptStream(ByteSource& source, ByteSink& destination, const TRoundKeys& w);
void DecryptStream(ByteSource& source, ByteSink& destination, const TRoundKeys& w);

}  // namespace velvarin
