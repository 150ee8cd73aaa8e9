// What an age text's passphrase stanza asks of scrypt, told before any
// derivation, so that a program can warn of, or ask about, a costly text.
//
// The work factor is the base-2 logarithm of scrypt's N (r = 8, p = 1): its
// memory is 128 · r · N bytes, 2^(work factor + 10), and its time doubles
// with each step. This program writes kWorkFactor (256 MiB); it refuses
// more than kMaxWorkFactor (4 GiB).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velvarin::age {

// Above this (more than 1 GiB of memory) a text is costly to open: the
// programs say so, or ask, before deriving.
inline constexpr int kCostlyAboveWorkFactor = 20;

// The work factor of a whole age text's passphrase stanza, armored (strict,
// as RepairArmor gives it too) or binary, read without deriving anything.
// Nothing where decryption would not reach scrypt: no readable header, no
// passphrase stanza, or a work factor above kMaxWorkFactor (decryption then
// says what is wrong).
std::optional<int> WorkFactorOf(std::string_view text);

// scrypt's memory at `workFactor`, in bytes.
constexpr std::uint64_t ScryptMemoryBytes(int workFactor) { return std::uint64_t{1} << (workFactor + 10); }

// About how many seconds scrypt takes at `workFactor` on this machine: one
// derivation at a small work factor, timed the first time it is asked (some
// 50 ms, once a process), scaled by 2 for each step above it.
double ScryptSecondsEstimate(int workFactor);

}  // namespace velvarin::age
