// Base64 lines on 512-bit registers with byte permutes (AVX-512 VBMI): one
// register holds exactly one line, 48 bytes or 64 characters. Built with
// -mavx512f -mavx512bw -mavx512vbmi and called only where the processor has
// them and the system saves the registers.
#include <immintrin.h>

// GCC 12's own intrinsics start from an "undefined" register that its
// uninitialised-use warning then reports at every call.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

#include "codec/Base64Kernels.h"

namespace velvarin::detail {

namespace {

constexpr char kAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Character to value for the 128 ASCII codes; 0x80 marks every code outside
// the alphabet.
struct AsciiValues {
    alignas(64) std::int8_t value[128];
};

constexpr AsciiValues MakeAsciiValues() {
    AsciiValues t{};
    for (auto& v : t.value) v = static_cast<std::int8_t>(0x80);
    for (int i = 0; i < 64; ++i) t.value[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}

constexpr AsciiValues kAsciiValues = MakeAsciiValues();

// Each group a, b, c as the 32-bit lane b a c b.
__m512i SpreadIndices() {
    return _mm512_setr_epi32(0x01020001, 0x04050304, 0x07080607, 0x0A0B090A, 0x0D0E0C0D, 0x10110F10, 0x13141213,
                             0x16171516, 0x191A1819, 0x1C1D1B1C, 0x1F201E1F, 0x22232122, 0x25262425, 0x28292728,
                             0x2B2C2A2B, 0x2E2F2D2E);
}

// Bytes 2, 1, 0 of each 32-bit lane, for the 16 lanes: 48 bytes.
__m512i PackIndices() {
    alignas(64) std::uint8_t index[64] = {};
    for (int lane = 0; lane < 16; ++lane)
        for (int k = 0; k < 3; ++k) index[3 * lane + k] = static_cast<std::uint8_t>(4 * lane + 2 - k);
    return _mm512_load_si512(index);
}

// The 48 bytes of a line, with nothing past them read. Two plain loads:
// masked loads and stores of AVX-512 are far slower on some processors when
// the memory is not in the cache.
__m512i LoadLine(const std::uint8_t* in) {
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in))),
                              _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 32))), 1);
}

// The 64 characters of a line. Two 256-bit loads rather than one of 512 bits:
// lines are 66 characters apart, so a 512-bit load crosses a cache line every
// time, and on 64 MiB of text it made the decoder about 7 % slower; a
// software prefetch ahead of the text cost some 10 % more (measured, AMD
// Zen 4): the processor's own prefetching does better.
__m512i LoadChars(const char* p) {
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))),
                              _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)), 1);
}

void StoreLine(std::uint8_t* out, __m512i bytes) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_castsi512_si256(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm512_extracti32x4_epi32(bytes, 2));
}

}  // namespace

char* Avx512VbmiEncodeLines(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out) {
    const __m512i spread = SpreadIndices();
    const __m512i alphabet = _mm512_loadu_si512(kAlphabet);
    // For each byte of a 64-bit lane, the bit at which its 6-bit value starts
    // in the lanes b a c b: 10, 4, 22, 16 for the first group, 32 more for
    // the second.
    const __m512i shifts = _mm512_set1_epi64(0x3036242A1016040A);
    for (std::size_t i = 0; i < lines; ++i, in += kLineBytes) {
        const __m512i bytes = LoadLine(in);
        const __m512i values = _mm512_multishift_epi64_epi8(shifts, _mm512_permutexvar_epi8(spread, bytes));
        const __m512i chars = _mm512_permutexvar_epi8(values, alphabet);  // by each value's low 6 bits
        // Two 256-bit stores, as the decoder's loads (lines 66 characters apart).
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm512_castsi512_si256(chars));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32), _mm512_extracti64x4_epi64(chars, 1));
        out = WriteLineEnd(out + kLineChars, lineEnd);
    }
    return out;
}

std::size_t Avx512VbmiDecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                                  LineEnd lineEnd) {
    const __m512i lowCodes = _mm512_load_si512(kAsciiValues.value);
    const __m512i highCodes = _mm512_load_si512(kAsciiValues.value + 64);
    const __m512i pack = PackIndices();
    return DecodeWholeLines(text, end, out, maxLines, lineEnd, [&](const char* p, std::uint8_t* line, bool last) {
        const __m512i chars = LoadChars(p);
        const __m512i values = _mm512_permutex2var_epi8(lowCodes, chars, highCodes);  // by the low 7 bits
        // Outside the alphabet: marked in the table, or a code of 128 or more.
        if (_mm512_movepi8_mask(_mm512_or_si512(values, chars)) != 0) return false;
        const __m512i pairs = _mm512_maddubs_epi16(values, _mm512_set1_epi32(0x01400140));  // a * 64 + b
        const __m512i quads = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00011000));     // ab * 4096 + cd
        const __m512i bytes = _mm512_permutexvar_epi8(pack, quads);
        // One 64-byte store where the room holds another line, whose bytes
        // then replace the 16 left over (measured a few per cent faster than
        // the two stores of a line's 48 bytes alone).
        if (last) {
            StoreLine(line, bytes);
        } else {
            _mm512_storeu_si512(line, bytes);
        }
        return true;
    });
}

}  // namespace velvarin::detail
