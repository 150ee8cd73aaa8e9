// Encrypted texts built by hand, for the tests of every program: the length
// header, the Base64 text form and the bytes behind it, and random bytes of
// every value.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "codec/Base64.h"

namespace velvarin::test {

// A length header: four bytes, least significant first.
inline std::string Header(std::uint32_t length) {
    return {char(length), char(length >> 8), char(length >> 16), char(length >> 24)};
}

// The Base64 text of `bytes`, in lines with CR LF.
inline std::string Text(std::string_view bytes) {
    return Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// The decoded bytes of a whole text, or nothing when the decoder rejects it.
inline std::optional<std::string> Decode(std::string_view text) {
    std::string bytes(Base64DecodedSizeBound(text.size()) + 3, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    Base64Decoder decoder(text);
    std::size_t size = 0;
    while (std::size_t n = decoder.Next(out + size, bytes.size() - size)) size += n;
    size += decoder.Finish(out + size);
    if (!decoder.Accepted()) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

// The bytes behind an encrypted text: its Base64 text form decoded.
inline std::string BytesOf(std::string_view text) { return Decode(text).value_or(std::string()); }

// `n` bytes of every value, CR, LF and zero included, the same for the same
// seed.
inline std::string RandomString(std::size_t n, std::uint32_t seed) {
    std::mt19937 generator(seed);
    std::string bytes(n, '\0');
    for (auto& b : bytes) b = static_cast<char>(generator());
    return bytes;
}

}  // namespace velvarin::test
