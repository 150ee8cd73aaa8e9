// The two encrypted text formats, the one enum of both programs (frontend/
// names it too). They differ in what a key is (Velvarin's format uses a
// key's first 32 characters, as they stand; age takes a passphrase of any
// length through scrypt) and so in what a key is worth.
#pragma once

#include <cstddef>
#include <tuple>

#include "cipher/AES.h"

namespace velvarin::keys {

enum class Format {
    Velvarin,  // Velvarin's own (envelope/Envelope.h): every older text is in it
    Age,       // age with a passphrase (age/Age.h)
};

// The characters of a key that Velvarin's format uses: its key buffer holds
// them, a byte each; the rest of a longer key counts for nothing.
inline constexpr std::size_t kVelvarinKeyCharacters = std::tuple_size_v<TKey256>;

}  // namespace velvarin::keys
