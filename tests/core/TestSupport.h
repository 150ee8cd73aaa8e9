// Helpers shared by the core tests: hex, key buffers in the key word order,
// and an independent AES-256-ECB from OpenSSL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/AES.h"

namespace velvarin::test {

using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(std::string_view hex);
std::string ToHex(const std::uint8_t* data, std::size_t size);
template <typename C>
std::string ToHex(const C& c) { return ToHex(reinterpret_cast<const std::uint8_t*>(c.data()), c.size()); }

// The key buffer that makes our cipher compute standard AES-256 under
// `standardKey`: each 4-byte group with its bytes reversed. The mapping is its
// own inverse.
TKey256 GroupReversed(const std::uint8_t* key32);
TKey256 KeyBuffer(const std::uint8_t* key32);  // the 32 bytes as they stand

// OpenSSL AES-256-ECB without padding over whole blocks.
Bytes OpenSslEcb(bool encrypt, const std::uint8_t* standardKey, const Bytes& blocks);

// The encrypted text computed without our code path: OpenSSL ECB under the
// group-reversed key buffer, behind the length header, in 64-character CR LF
// Base64 lines (OpenSSL's own encoder, re-wrapped).
std::string IndependentEncrypt(const std::string& text, const std::string& key);

Bytes RandomBytes(std::size_t n, std::uint32_t seed);

}  // namespace velvarin::test
