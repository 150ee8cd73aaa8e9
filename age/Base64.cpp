#include "age/Base64.h"

#include <algorithm>
#include <array>

namespace velvarin::age {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeValues() {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}
constexpr std::array<std::int8_t, 256> kValues = MakeValues();

int ValueOf(char c) { return kValues[static_cast<unsigned char>(c)]; }

}  // namespace

void AppendBase64(std::span<const std::uint8_t> bytes, Filling filling, std::string& out) {
    const std::size_t rest = bytes.size() % 3;
    const std::size_t size = bytes.size() / 3 * 4 + (rest == 0 ? 0 : filling == Filling::Padded ? 4 : rest + 1);
    const std::size_t start = out.size();
    out.resize(start + size);
    char* at = out.data() + start;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 | bytes[i + 2];
        *at++ = kAlphabet[v >> 18];
        *at++ = kAlphabet[(v >> 12) & 63];
        *at++ = kAlphabet[(v >> 6) & 63];
        *at++ = kAlphabet[v & 63];
    }
    if (rest == 0) return;
    std::uint32_t v = std::uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
    *at++ = kAlphabet[v >> 18];
    *at++ = kAlphabet[(v >> 12) & 63];
    if (rest == 2) *at++ = kAlphabet[(v >> 6) & 63];
    if (filling == Filling::Padded) std::fill(at, out.data() + out.size(), '=');
}

std::optional<std::size_t> DecodeBase64(std::string_view text, Filling filling, std::uint8_t* out) {
    if (filling == Filling::Padded) {
        if (text.size() % 4 != 0) return std::nullopt;
        // The filling stands for the bytes the last group lacks.
        if (text.ends_with("==")) {
            text.remove_suffix(2);
        } else if (text.ends_with('=')) {
            text.remove_suffix(1);
        }
    }
    const std::size_t rest = text.size() % 4;
    if (rest == 1) return std::nullopt;
    std::uint8_t* at = out;
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        const int a = ValueOf(text[i]), b = ValueOf(text[i + 1]), c = ValueOf(text[i + 2]), d = ValueOf(text[i + 3]);
        if ((a | b | c | d) < 0) return std::nullopt;
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | std::uint32_t(d);
        *at++ = static_cast<std::uint8_t>(v >> 16);
        *at++ = static_cast<std::uint8_t>(v >> 8);
        *at++ = static_cast<std::uint8_t>(v);
    }
    if (rest != 0) {
        const int a = ValueOf(text[i]), b = ValueOf(text[i + 1]), c = rest == 3 ? ValueOf(text[i + 2]) : 0;
        if ((a | b | c) < 0) return std::nullopt;
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6;
        // Bits past the last byte must be zero: one text for each byte string.
        if ((rest == 2 ? v & 0xFFFF : v & 0xFF) != 0) return std::nullopt;
        *at++ = static_cast<std::uint8_t>(v >> 16);
        if (rest == 3) *at++ = static_cast<std::uint8_t>(v >> 8);
    }
    return static_cast<std::size_t>(at - out);
}

}  // namespace velvarin::age
