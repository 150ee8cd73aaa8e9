// The two Base64 forms of the age format, both with the standard alphabet
// and both strict: the header's, without "=" filling, and the ASCII armor's,
// with it. A decoder takes only the text an encoder writes: no white space,
// no line ends, no surplus or missing "=", and unused bits zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velvarin::age {

enum class Filling { None, Padded };

// Appends the Base64 text of `bytes` to `out`.
void AppendBase64(std::span<const std::uint8_t> bytes, Filling filling, std::string& out);

// The most bytes a text of `size` characters decodes to.
constexpr std::size_t DecodedSizeBound(std::size_t size) { return (size + 3) / 4 * 3; }

// Decodes `text` into `out` (room for DecodedSizeBound(text.size()) bytes)
// and returns how many bytes it wrote; nothing when the text is not the
// encoder's own.
std::optional<std::size_t> DecodeBase64(std::string_view text, Filling filling, std::uint8_t* out);

}  // namespace velvarin::age
