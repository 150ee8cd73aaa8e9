// Eight bytes at a time. Texts are mostly ASCII with few line ends: the
// conversions and counts pass a word whole where none of its bytes needs a
// second look, and look at single bytes only where one does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velvarin::words {

inline constexpr std::size_t kBytes = 8;
inline constexpr std::uint64_t kEveryByte = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080;

inline std::uint64_t At(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether a byte of `word` has its high bit set: not ASCII.
constexpr bool HasHighBit(std::uint64_t word) { return (word & kHighBits) != 0; }

// Whether a byte of `word` is `byte`: a zero byte in word ^ bytes (the test
// for a zero byte is exact for the word as a whole).
constexpr bool HasByte(std::uint64_t word, char byte) {
    const std::uint64_t zeroWhere = word ^ (kEveryByte * static_cast<std::uint8_t>(byte));
    return ((zeroWhere - kEveryByte) & ~zeroWhere & kHighBits) != 0;
}

// How many bytes of `word` continue a UTF-8 sequence (10xxxxxx): a 1 in each
// such byte's lowest bit, summed into the top byte by the multiplication.
constexpr std::size_t ContinuationBytes(std::uint64_t word) {
    const std::uint64_t ones = (word & ~(word << 1) & kHighBits) >> 7;
    return static_cast<std::size_t>((ones * kEveryByte) >> 56);
}

}  // namespace velvarin::words
