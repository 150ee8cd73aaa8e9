// A seam for tests: a Decryptor that opens the header with a file key given
// to it instead of one unsealed with a passphrase. Everything else is
// checked as for a passphrase: the header's grammar (a passphrase stanza's
// too), its MAC, the nonce, every chunk and the armor. Test vectors made for
// other kinds of recipient reach those checks through it.
#pragma once

#include <cstdint>
#include <span>

#include "age/Age.h"

namespace velvarin::age {

struct Decryptor::GivenFileKey {
    std::span<const std::uint8_t> bytes;  // 16 bytes; any other length is a damaged header
};

}  // namespace velvarin::age
