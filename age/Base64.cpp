/*
 * Encodes and decodes unpadded standard Base64, turning three bytes into four characters at a
 * time, with a tail of two or three characters for one or two leftover bytes. The decoder is
 * strict: it refuses a length of 1 mod 4, any character outside the alphabet, and nonzero bits
 * past the last byte, so each byte string has exactly one text.
 */
#include "age/Base64.h"

#include "codec/Base64.h"

namespace velvarin::age {

void AppendBase64(std::span<const std::uint8_t> bytes, std::string& out) {
    const std::size_t rest = bytes.size() % 3;
    // Each leftover byte needs one character more than itself: 5 bytes give 1*4 + (2+1) = 7
    // characters.
    const std::size_t size = bytes.size() / 3 * 4 + (rest == 0 ? 0 : rest + 1);
    const std::size_t start = out.size();
    out.resize(start + size);
    char* at = out.data() + start;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The three bytes are packed into 24 bits, and each 6-bit slice from the top indexes the
        // alphabet.
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        *at++ = kBase64Alphabet[v >> 18];
        *at++ = kBase64Alphabet[(v >> 12) & 63];
        *at++ = kBase64Alphabet[(v >> 6) & 63];
        *at++ = kBase64Alphabet[v & 63];
    }
    if (rest == 0) return;
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    // For the tail, missing bytes stay zero, so the last character written carries only zero
    // padding bits.
    if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    *at++ = kBase64Alphabet[v >> 18];
    *at++ = kBase64Alphabet[(v >> 12) & 63];
    if (rest == 2) *at = kBase64Alphabet[(v >> 6) & 63];
}

std::optional<std::size_t> DecodeBase64(std::string_view text, std::uint8_t* out) {
    const std::size_t rest = text.size() % 4;
    // One character holds 6 bits, too few for a byte, so no encoder ever leaves a lone tail
    // character.
    if (rest == 1) return std::nullopt;
    std::uint8_t* at = out;
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        const int a = Base64Value(text[i]), b = Base64Value(text[i + 1]), c = Base64Value(text[i + 2]), d = Base64Value(text[i + 3]);
        // Base64Value is negative for any character outside the alphabet, so the OR of the four is
        // negative if any one is.
        if ((a | b | c | d) < 0) return std::nullopt;
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | std::uint32_t(d);
        *at++ = static_cast<std::uint8_t>(v >> 16);
        *at++ = static_cast<std::uint8_t>(v >> 8);
        *at++ = static_cast<std::uint8_t>(v);
    }
    if (rest != 0) {
        // With a two-character tail the third value is taken as zero, so the same packing serves
        // both tail lengths.
        const int a = Base64Value(text[i]), b = Base64Value(text[i + 1]), c = rest == 3 ? Base64Value(text[i + 2]) : 0;
        if ((a | b | c) < 0) return std::nullopt;
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6;
        // Bits past the last byte must be zero: one text for each byte string.
        if ((rest == 2 ? v & 0xFFFF : v & 0xFF) != 0) return std::nullopt;
        *at++ = static_cast<std::uint8_t>(v >> 16);
        // A tail of two characters yields one byte and a tail of three yields two; for example,
        // "QQ" gives v = 0x410000, whose low 16 bits are zero, so it decodes to the single byte
        // 0x41.
        if (rest == 3) *at++ = static_cast<std::uint8_t>(v >> 8);
    }
    return static_cast<std::size_t>(at - out);
}

}  // namespace velvarin::age
