// The two formats a key can protect a text in. They differ in what a key is
// (Velvarin's format uses a key's first 32 characters, as they stand; age
// takes a passphrase of any length through scrypt) and so in what a key is
// worth.
#pragma once

#include <cstddef>
#include <tuple>

#include "cipher/AES.h"

namespace velvarin::keys {

enum class Format { Velvarin, Age };

// The characters of a key that Velvarin's format uses: its key buffer holds
// them, a byte each; the rest of a longer key counts for nothing.
inline constexpr std::size_t kVelvarinKeyCharacters = std::tuple_size_v<TKey256>;

}  // namespace velvarin::keys
