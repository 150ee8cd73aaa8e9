#include "codec/Base64.h"

#include <new>
#include <vector>

namespace velvarin {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kLineChars = 64;
constexpr std::size_t kLineBytes = kLineChars / 4 * 3;  // 48 bytes make one full line

enum : std::int8_t { kInvalid = -1, kSpace = -2, kFill = -3 };

struct DecodeTable {
    std::int8_t value[256];
};

constexpr DecodeTable MakeDecodeTable() {
    DecodeTable t{};
    for (auto& v : t.value) v = kInvalid;
    for (int i = 0; i < 64; ++i) t.value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    for (unsigned char c : {' ', '\t', '\r', '\n'}) t.value[c] = kSpace;
    t.value[static_cast<unsigned char>('=')] = kFill;
    return t;
}

constexpr DecodeTable kDecode = MakeDecodeTable();

// Encodes whole groups of 3 bytes; returns the position after them.
char* EncodeGroups(const std::uint8_t* in, std::size_t groups, char* out) {
    for (std::size_t g = 0; g < groups; ++g, in += 3) {
        const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    return out;
}

// Decodes without white space checks to `out`; false when the text is not
// Base64 as the header describes.
bool DecodeInto(std::string_view text, std::vector<std::uint8_t>& out) {
    std::uint32_t acc = 0;
    int pending = 0;  // characters of the current group
    int fill = 0;     // "=" seen so far
    for (unsigned char c : text) {
        const std::int8_t v = kDecode.value[c];
        if (v >= 0) {
            if (fill != 0) return false;  // data after the fill
            acc = (acc << 6) | static_cast<std::uint32_t>(v);
            if (++pending == 4) {
                out.push_back(static_cast<std::uint8_t>(acc >> 16));
                out.push_back(static_cast<std::uint8_t>(acc >> 8));
                out.push_back(static_cast<std::uint8_t>(acc));
                acc = 0;
                pending = 0;
            }
        } else if (v == kFill) {
            if (++fill > 2) return false;
        } else if (v == kInvalid) {
            return false;
        }
    }
    switch (pending) {
        case 0:
            return fill == 0;
        case 2:  // one byte, 4 fill bits
            if (fill != 2 || (acc & 0xF) != 0) return false;
            out.push_back(static_cast<std::uint8_t>(acc >> 4));
            return true;
        case 3:  // two bytes, 2 fill bits
            if (fill != 1 || (acc & 0x3) != 0) return false;
            out.push_back(static_cast<std::uint8_t>(acc >> 10));
            out.push_back(static_cast<std::uint8_t>(acc >> 2));
            return true;
        default:
            return false;
    }
}

}  // namespace

std::size_t Base64EncodedSize(std::size_t byteCount) {
    const std::size_t chars = (byteCount + 2) / 3 * 4;
    const std::size_t lines = (chars + kLineChars - 1) / kLineChars;
    return chars + 2 * lines;
}

std::string Base64Encode(const std::uint8_t* data, std::size_t count) {
    std::string text;
    try {
        text.resize(Base64EncodedSize(count));
    } catch (const std::length_error&) {
        throw std::bad_alloc();
    }
    char* out = text.data();
    while (count >= kLineBytes) {
        out = EncodeGroups(data, kLineBytes / 3, out);
        *out++ = '\r';
        *out++ = '\n';
        data += kLineBytes;
        count -= kLineBytes;
    }
    if (count > 0) {
        out = EncodeGroups(data, count / 3, out);
        data += count / 3 * 3;
        switch (count % 3) {
            case 1:
                *out++ = kAlphabet[data[0] >> 2];
                *out++ = kAlphabet[(data[0] & 3) << 4];
                *out++ = '=';
                *out++ = '=';
                break;
            case 2:
                *out++ = kAlphabet[data[0] >> 2];
                *out++ = kAlphabet[((data[0] & 3) << 4) | (data[1] >> 4)];
                *out++ = kAlphabet[(data[1] & 15) << 2];
                *out++ = '=';
                break;
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

void Base64Decode(std::string_view text, ByteSink& destination) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    if (!DecodeInto(text, bytes)) return;
    destination.WriteExact(bytes.data(), bytes.size());
}

}  // namespace velvarin
