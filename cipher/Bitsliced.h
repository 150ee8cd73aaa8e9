// The constant-time portable cipher: AES bitsliced on 64-bit words.
//
// Four blocks at a time are held as eight 64-bit planes: plane j carries bit
// j of each of their 64 bytes, so the S-box is a circuit of ANDs and XORs
// over whole planes and the rows and columns are moved by shifts. Nothing is
// looked up by a byte of the key or the text and no branch depends on one:
// the time taken depends only on how many blocks there are. The key
// expansion runs its S-box through the same circuit.
//
// Inside the cipher: for the portable path and the tests, which hold it to
// the reference cipher (tests/common/ReferenceCipher.h, AesSteps.h) step by
// step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cipher/AES.h"

namespace velvarin::detail::bitsliced {

using Planes = std::uint64_t[8];

// Four blocks (64 bytes) into planes and back. In a plane, bit 16r + 4c + b
// is row r, column c of block b.
void Load(const std::uint8_t* blocks, Planes& q);
void Store(const Planes& q, std::uint8_t* blocks);

// The round steps on the four blocks at once.
void SubBytes(Planes& q);
void InvSubBytes(Planes& q);
void ShiftRows(Planes& q);
void InvShiftRows(Planes& q);
void MixColumns(Planes& q);
void InvMixColumns(Planes& q);

// The S-box on each byte of a word.
std::uint32_t SubWord(std::uint32_t x);

// The key schedule, equal to the reference ExpandKey (key word order
// included), its S-box through the circuit.
void ExpandKey(TRoundKeys& w, const TKey256& key);

// The 15 round keys, each in planes with the key repeated in all four blocks.
struct Schedule {
    std::uint64_t round[15][8];
};

void MakeSchedule(const TRoundKeys& w, Schedule& schedule);

// Whole 16-byte blocks, four at a time; a last group of fewer than four goes
// through a wiped copy. `in` and `out` are the same buffer or do not overlap.
void EncryptBlocks(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);
void DecryptBlocks(const Schedule& schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);

}  // namespace velvarin::detail::bitsliced
