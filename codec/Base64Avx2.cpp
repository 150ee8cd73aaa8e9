// Base64 lines on 256-bit registers: 24 bytes to 32 characters a step, two
// steps a line. Built with -mavx2 and called only where the processor has it
// and the system saves the registers.
//
// Encoding spreads each 3-byte group over a 32-bit lane, cuts out the four
// 6-bit values with multiplies, and turns values into characters by adding an
// offset picked by range. Decoding classifies each character by its two
// nibbles (any character outside the alphabet fails the line, which then goes
// the scalar way), subtracts the alphabet's offsets and packs 4 x 6 bits back
// into 3 bytes.
#include <immintrin.h>

#include "codec/Base64Kernels.h"

namespace velvarin::detail {

namespace {

__m256i EncodeStep(const std::uint8_t* in) {
    // Bytes 0-11 in the low lane and bytes 12-23 in the high one (loaded from
    // byte 8, so nothing past the 24 bytes is read).
    const __m256i bytes = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)), 1);
    // Each group a, b, c as the lane b a c b: the 6-bit values then sit at
    // bits 10, 4, 22 and 16.
    const __m256i spread = _mm256_shuffle_epi8(
        bytes, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                5, 4, 6, 5, 8, 7, 9, 8, 11, 10, 12, 11, 14, 13, 15, 14));
    const __m256i first_third = _mm256_mulhi_epu16(_mm256_and_si256(spread, _mm256_set1_epi32(0x0FC0FC00)),
                                                   _mm256_set1_epi32(0x04000040));
    const __m256i second_fourth = _mm256_mullo_epi16(_mm256_and_si256(spread, _mm256_set1_epi32(0x003F03F0)),
                                                     _mm256_set1_epi32(0x01000010));
    const __m256i values = _mm256_or_si256(first_third, second_fourth);  // 0..63 in each byte

    // The offset from value to character, by range: 0-25 'A', 26-51 'a',
    // 52-61 '0', 62 '+', 63 '/'. Index 13 marks 0-25; 0 marks 26-51;
    // 1-12 are values 52-63.
    __m256i range = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
    const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), values);
    range = _mm256_or_si256(range, _mm256_and_si256(upper, _mm256_set1_epi8(13)));
    const __m256i offsets = _mm256_setr_epi8(
        'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
        '+' - 62, '/' - 63, 'A', 0, 0,  //
        'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
        '+' - 62, '/' - 63, 'A', 0, 0);
    return _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range));
}

// The 6-bit values of 32 characters, or false when any of them is not in the
// alphabet. Each character's high nibble picks a class bit; its low nibble
// gives the class bits for which it is invalid.
bool DecodeValues(__m256i chars, __m256i& values) {
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i high = _mm256_and_si256(_mm256_srli_epi32(chars, 4), nibble);
    const __m256i low = _mm256_and_si256(chars, nibble);
    // Classes: 0x01 high 2 ("+", "/"), 0x02 high 3 (digits), 0x04 high 4 and
    // 6 (letters from 1), 0x08 high 5 and 7 (letters up to A), 0x10 every
    // other high nibble (never valid).
    const __m256i classOfHigh = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10,
                                                 0x10, 0x10, 0x10, 0x10, 0x10,  //
                                                 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10,
                                                 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i invalidForLow = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13,
                                                   0x1A, 0x1B, 0x1B, 0x1B, 0x1A,  //
                                                   0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13,
                                                   0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    if (!_mm256_testz_si256(_mm256_shuffle_epi8(classOfHigh, high), _mm256_shuffle_epi8(invalidForLow, low))) {
        return false;
    }
    // Value = character + offset by high nibble; "/" shares "+"'s nibble and
    // is moved one entry down.
    const __m256i offsets = _mm256_setr_epi8(0, 63 - '/', 62 - '+', 52 - '0', -'A', -'A', 26 - 'a', 26 - 'a',  //
                                             0, 0, 0, 0, 0, 0, 0, 0,                                          //
                                             0, 63 - '/', 62 - '+', 52 - '0', -'A', -'A', 26 - 'a', 26 - 'a',  //
                                             0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i slash = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('/'));
    values = _mm256_add_epi8(chars, _mm256_shuffle_epi8(offsets, _mm256_add_epi8(high, slash)));
    return true;
}

// 32 values of 6 bits to 24 bytes at `out`.
void PackValues(__m256i values, std::uint8_t* out) {
    const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));  // a * 64 + b
    const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));     // ab * 4096 + cd
    const __m256i ordered = _mm256_shuffle_epi8(
        quads, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    const __m256i packed = _mm256_permutevar8x32_epi32(ordered, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(packed, 1));
}

}  // namespace

char* Avx2EncodeLines(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out) {
    for (std::size_t i = 0; i < lines; ++i, in += kLineBytes) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), EncodeStep(in));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), EncodeStep(in + 24));
        out = WriteLineEnd(out + kLineChars, lineEnd);
    }
    return out;
}

std::size_t Avx2DecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                            LineEnd lineEnd) {
    return DecodeWholeLines(text, end, out, maxLines, lineEnd, [](const char* p, std::uint8_t* line, bool) {
        __m256i first, second;
        if (!DecodeValues(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), first) ||
            !DecodeValues(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), second)) {
            return false;
        }
        PackValues(first, line);
        PackValues(second, line + 24);
        return true;
    });
}

}  // namespace velvarin::detail
