// The header's Base64: the standard alphabet without "=" filling, as the
// salt, the stanza bodies and the MAC are written. Strict: a decoder takes
// only the text an encoder writes (no white space, no line ends, no "=", and
// unused bits zero). Short strings, one character at a time; the armor's
// filled Base64 in lines is the codec's (codec/Base64.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velvarin::age {

// Appends the Base64 text of `bytes` to `out`.
void AppendBase64(std::span<const std::uint8_t> bytes, std::string& out);

// The most bytes a text of `size` characters decodes to.
constexpr std::size_t DecodedSizeBound(std::size_t size) { return (size + 3) / 4 * 3; }

// Decodes `text` into `out` (room for DecodedSizeBound(text.size()) bytes)
// and returns how many bytes it wrote; nothing when the text is not the
// encoder's own.
std::optional<std::size_t> DecodeBase64(std::string_view text, std::uint8_t* out);

}  // namespace velvarin::age
