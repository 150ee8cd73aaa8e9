// Base64 text codec (unit base64).
//
// Text form: the standard alphabet with "=" filling, cut into lines of 64
// characters, every line (the last one too) followed by CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stream/Streams.h"

namespace velvarin {

// Number of characters, line ends included, that `byteCount` bytes encode to.
std::size_t Base64EncodedSize(std::size_t byteCount);

// The Base64 text of `count` bytes at `data`. 0 bytes give the empty text.
std::string Base64Encode(const std::uint8_t* data, std::size_t count);

// Decodes `text` and writes its bytes to `destination` with one exact write.
// A text that is not Base64 writes nothing and raises nothing.
//
// Accepted: the alphabet, with white space (space, tab, CR, LF) anywhere, and
// the "=" fill exactly as the encoder writes it at the end. Rejected: any
// other character, "=" anywhere else, a missing or surplus "=", a group of one
// character, and fill bits that are not zero; so every accepted text is the
// encoder's text with its white space changed.
void Base64Decode(std::string_view text, ByteSink& destination);

}  // namespace velvarin
