// Inside the text operations: the 4-byte length header (little-endian, as
// stored texts hold it) and what it allows the blocks behind it to be.
#pragma once

#include <algorithm>
#include <cstdint>

#include "envelope/Envelope.h"
#include "envelope/EnvelopeParts.h"
#include "error/Error.h"

namespace velvarin::detail {

inline void PutLength(std::uint8_t* header, std::int32_t length) {
    const auto v = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) header[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline std::int32_t GetLength(const std::uint8_t* header) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{header[i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

// A whole plain text's length, which the length header must be able to hold.
inline std::uint64_t DescribableLength(std::uint64_t length) {
    if (length > static_cast<std::uint64_t>(kMaxPlainTextLength)) throw ETextTooLong(kMaxPlainTextLength);
    return length;
}

// The plain bytes that a length header gives, behind which at most
// `mostBody` bytes can follow: none for a header beyond that, which is
// damaged.
inline std::uint64_t PlainBytesOf(std::int32_t length, std::uint64_t mostBody) {
    return length > 0 && static_cast<std::uint64_t>(length) <= mostBody ? static_cast<std::uint64_t>(length) : 0;
}

// The most bytes deciphered behind the header of a text that decodes to at
// most `mostBytes` bytes (whole blocks, as they are deciphered).
inline std::uint64_t MostBody(std::uint64_t mostBytes) {
    const std::uint64_t body = std::max<std::uint64_t>(mostBytes, 4) - 4;
    return body > UINT64_MAX - 15 ? UINT64_MAX : RoundUpToBlock(body);
}

}  // namespace velvarin::detail
