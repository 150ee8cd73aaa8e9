// The one attacker that every time in this library is measured against,
// with its figures and where they come from.
//
// Who: someone who holds an encrypted text and guesses keys offline, most
// likely first (the order zxcvbn's guess count stands for), on a rack of
// eight current graphics cards: eight NVIDIA RTX 4090, a few thousand euros
// bought or a few euros an hour rented. The figures per card are hashcat
// 6.2.6's on that card (Sam Croley's benchmark, published 2022-10-14:
// gist.github.com/Chick3nman/32e662a5bb63bc4f51b847bb422222fd); a rack of
// eight scales them by eight, as slow hashes do in practice.
//
// Velvarin's format: a guess costs one AES-256 key expansion and one block
// deciphered. The last block of a text tells a right key from a wrong one
// (the bytes after the length header's end are zero), and nothing slows the
// guess down. hashcat has no figure for that guess on the card; we assume
// it costs about two SHA-256 blocks (21,975.5 million a second, mode 1400),
// as AES's table look-ups are slower there than SHA-256's additions and
// rotations: about 10^11 a second for the rack. For scale, one core of a
// 2.4 GHz server processor with AES instructions does 14 million a second
// (72 ns a guess; bench/KeyGuessBench.cpp).
//
// age: a guess costs one scrypt with N = 2^w, r = 8, p = 1, where w is the
// text's work factor: 128 * 8 * 2^w bytes of memory (256 MiB at w = 18,
// which Velvarin writes) and time in proportion. The card gives 7,126 a second
// at N = 2^14 (mode 8900); time and memory grow with N, so 7,126 / 16 = 445
// a second at 2^18 and 3,563 for the rack, taken as 4,000, halving with
// each step of the work factor. For scale, the same core does about one a
// second (0.95 s a guess, OpenSSL's scrypt; bench/KeyGuessBench.cpp).
//
// The expected time to find a key is half the guesses over the rate: on
// average the attacker finds it half way through.
#pragma once

#include <cmath>

#include "keys/Format.h"

namespace velvarin::keys {

inline constexpr double kVelvarinGuessesPerSecond = 1e11;
inline constexpr double kAgeGuessesPerSecond = 4000;  // at kAgeRateWorkFactor
inline constexpr int kAgeRateWorkFactor = 18;

// The guesses a second against a key of the format; `workFactor` is the
// scrypt work factor of the age text (Velvarin's format has none).
inline double GuessesPerSecond(Format format, int workFactor) {
    if (format == Format::Velvarin) return kVelvarinGuessesPerSecond;
    return std::ldexp(kAgeGuessesPerSecond, kAgeRateWorkFactor - workFactor);
}

}  // namespace velvarin::keys
