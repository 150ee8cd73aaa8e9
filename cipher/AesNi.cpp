// AES-256 on the AES instructions of 128-bit registers (AES-NI): twelve
// independent blocks in flight.
// Built with -maes -mssse3 and called only where the processor has both.
// No table lookups: the time taken does not depend on the key or the text.
#include <immintrin.h>

#include <new>

#include "cipher/CipherKernels.h"

namespace velvarin::detail {

namespace {

VELVARIN_INLINE __m128i Key(const TAesRoundKeys& k, int r) { return _mm_load_si128(reinterpret_cast<const __m128i*>(k.round[r])); }

// N blocks through all rounds, each round's key loaded once for all of them.
template <bool kEncrypt, int N>
VELVARIN_INLINE void Blocks(const std::uint8_t* in, std::uint8_t* out, const TAesRoundKeys& keys) {
    // There are 16 registers: the blocks get them, the keys are read from
    // memory each round. Hiding where the keys are keeps the compiler from
    // hoisting them into registers across calls and spilling the blocks.
    const TAesRoundKeys* hidden = &keys;
#if defined(__GNUC__) || defined(__clang__)
    __asm__("" : "+r"(hidden));
#endif
    const TAesRoundKeys& k = *hidden;
    __m128i b[N];
    const __m128i first = Key(k, 0);
#pragma GCC unroll 16
    for (int i = 0; i < N; ++i) b[i] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in) + i), first);
#pragma GCC unroll 13
    for (int r = 1; r < 14; ++r) {
        const __m128i key = Key(k, r);
#pragma GCC unroll 16
        for (int i = 0; i < N; ++i) b[i] = kEncrypt ? _mm_aesenc_si128(b[i], key) : _mm_aesdec_si128(b[i], key);
    }
    const __m128i last = Key(k, 14);
#pragma GCC unroll 16
    for (int i = 0; i < N; ++i) {
        b[i] = kEncrypt ? _mm_aesenclast_si128(b[i], last) : _mm_aesdeclast_si128(b[i], last);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + i, b[i]);
    }
}

// Blocks in flight: more than the instructions' latency times the number
// issued a cycle, so that loads and stores never leave the units idle.
constexpr int kWide = 12;

template <bool kEncrypt>
void Run(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TAesRoundKeys& k) {
    for (; count >= kWide; count -= kWide, in += 16 * kWide, out += 16 * kWide) Blocks<kEncrypt, kWide>(in, out, k);
    for (; count >= 4; count -= 4, in += 64, out += 64) Blocks<kEncrypt, 4>(in, out, k);
    for (; count > 0; --count, in += 16, out += 16) Blocks<kEncrypt, 1>(in, out, k);
}

}  // namespace

void AesNiEncryptionKeys(const TRoundKeys& w, TAesRoundKeys& keys) {
    // Each word's four bytes from bits 31-24 down: reversed within each
    // 32-bit lane, since the words are stored least significant byte first.
    const __m128i reverse = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    for (int r = 0; r < 15; ++r) {
        const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.data() + 4 * r));
        _mm_store_si128(reinterpret_cast<__m128i*>(keys.round[r]), _mm_shuffle_epi8(words, reverse));
    }
}

void AesNiDecryptionKeys(const TAesRoundKeys& encryption, TAesRoundKeys& decryption) {
    _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[0]), Key(encryption, 14));
    for (int r = 1; r < 14; ++r)
        _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[r]), _mm_aesimc_si128(Key(encryption, 14 - r)));
    _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[14]), Key(encryption, 0));
}

void MakeInstructionSchedule(const TRoundKeys& w, void* schedule) {
    auto* keys = new (schedule) InstructionSchedule;
    AesNiEncryptionKeys(w, keys->encryption);
    AesNiDecryptionKeys(keys->encryption, keys->decryption);
}

void AesNiEncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Run<true>(in, out, count, static_cast<const InstructionSchedule*>(schedule)->encryption);
}

void AesNiDecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Run<false>(in, out, count, static_cast<const InstructionSchedule*>(schedule)->decryption);
}

}  // namespace velvarin::detail
