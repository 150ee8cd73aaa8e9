// Base64 lines on ARM64's Advanced SIMD (NEON) registers: one line a step.
// The structure loads and stores do the work of spreading: 48 bytes load as
// the first, second and third bytes of 16 groups, and 64 characters as the
// four characters of those groups, so each step is plain shifts and table
// lookups over whole registers. Called only where the processor has it.
#include <arm_neon.h>

#include "codec/Base64Kernels.h"

namespace velvarin::detail {

namespace {

constexpr char kAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Character to value for the 128 ASCII codes; 0x80 marks every code outside
// the alphabet.
struct AsciiValues {
    std::uint8_t value[128];
};

constexpr AsciiValues MakeAsciiValues() {
    AsciiValues t{};
    for (auto& v : t.value) v = 0x80;
    for (int i = 0; i < 64; ++i) t.value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return t;
}

constexpr AsciiValues kAsciiValues = MakeAsciiValues();

}  // namespace

char* NeonEncodeLines(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out) {
    const uint8x16x4_t alphabet = vld1q_u8_x4(reinterpret_cast<const std::uint8_t*>(kAlphabet));
    const uint8x16_t six = vdupq_n_u8(0x3F);
    for (std::size_t i = 0; i < lines; ++i, in += kLineBytes) {
        const uint8x16x3_t bytes = vld3q_u8(in);  // a, b, c of each group
        uint8x16x4_t chars;
        chars.val[0] = vshrq_n_u8(bytes.val[0], 2);
        chars.val[1] = vandq_u8(vorrq_u8(vshlq_n_u8(bytes.val[0], 4), vshrq_n_u8(bytes.val[1], 4)), six);
        chars.val[2] = vandq_u8(vorrq_u8(vshlq_n_u8(bytes.val[1], 2), vshrq_n_u8(bytes.val[2], 6)), six);
        chars.val[3] = vandq_u8(bytes.val[2], six);
        for (auto& c : chars.val) c = vqtbl4q_u8(alphabet, c);
        vst4q_u8(reinterpret_cast<std::uint8_t*>(out), chars);
        out = WriteLineEnd(out + kLineChars, lineEnd);
    }
    return out;
}

std::size_t NeonDecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                            LineEnd lineEnd) {
    const uint8x16x4_t lowCodes = vld1q_u8_x4(kAsciiValues.value);
    const uint8x16x4_t highCodes = vld1q_u8_x4(kAsciiValues.value + 64);
    const uint8x16_t sixtyFour = vdupq_n_u8(64);
    return DecodeWholeLines(text, end, out, maxLines, lineEnd, [&](const char* p, std::uint8_t* line, bool) {
        const uint8x16x4_t chars = vld4q_u8(reinterpret_cast<const std::uint8_t*>(p));
        uint8x16x4_t values;
        uint8x16_t marks = vdupq_n_u8(0);
        for (int k = 0; k < 4; ++k) {
            // A lookup gives 0 for an index past its 64 entries: codes 0-63
            // come from the first table, 64-127 from the second.
            values.val[k] = vorrq_u8(vqtbl4q_u8(lowCodes, chars.val[k]),
                                     vqtbl4q_u8(highCodes, vsubq_u8(chars.val[k], sixtyFour)));
            marks = vorrq_u8(marks, vorrq_u8(values.val[k], chars.val[k]));
        }
        // Outside the alphabet: marked in the table, or a code of 128 or more.
        if (vmaxvq_u8(marks) >= 0x80) return false;
        uint8x16x3_t bytes;
        bytes.val[0] = vorrq_u8(vshlq_n_u8(values.val[0], 2), vshrq_n_u8(values.val[1], 4));
        bytes.val[1] = vorrq_u8(vshlq_n_u8(values.val[1], 4), vshrq_n_u8(values.val[2], 2));
        bytes.val[2] = vorrq_u8(vshlq_n_u8(values.val[2], 6), values.val[3]);
        vst3q_u8(line, bytes);
        return true;
    });
}

}  // namespace velvarin::detail
