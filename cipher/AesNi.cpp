// AES-256 on the AES instructions of 128-bit registers (AES-NI): twelve
// independent blocks in flight.
// Built with -maes -mssse3 and called only where the processor has both.
// No table lookups: the time taken does not depend on the key or the text.
#include <immintrin.h>

#include <new>

#include "cipher/CipherKernels.h"
#include "platform/Secret.h"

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

void AesNiDecryptionKeys(const TAesRoundKeys& encryption, TAesRoundKeys& decryption) {
    _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[0]), Key(encryption, 14));
    for (int r = 1; r < 14; ++r)
        _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[r]), _mm_aesimc_si128(Key(encryption, 14 - r)));
    _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[14]), Key(encryption, 0));
}

namespace {

// One step of the standard AES-256 key expansion: `previous` is the round key
// two before, `assist` what AESKEYGENASSIST made of the one before, its word
// of interest spread to all four lanes.
VELVARIN_INLINE __m128i NextKey(__m128i previous, __m128i assist) {
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 4));
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 8));
    return _mm_xor_si128(previous, assist);
}

template <int kRcon>
VELVARIN_INLINE void KeyPair(__m128i* k, int r) {
    // Word 3 of the first's assist: SubWord(RotWord(w)) ^ Rcon; word 2 of
    // the second's: SubWord(w).
    k[r] = NextKey(k[r - 2], _mm_shuffle_epi32(_mm_aeskeygenassist_si128(k[r - 1], kRcon), 0xFF));
    if (r + 1 < 15) k[r + 1] = NextKey(k[r - 1], _mm_shuffle_epi32(_mm_aeskeygenassist_si128(k[r], 0), 0xAA));
}

}  // namespace

// The round keys pass through the vector registers, which nothing after the
// key schedule need overwrite: a failure soon after (a text that is not
// Base64) would carry them onto the stack where Windows saves the registers
// of an exception. The registers are cleared before the schedule returns.
// Clobbering xmm6-xmm15 makes the compiler keep and restore them where the
// calling convention says the caller's values live there.
namespace {

void ClearVectorRegisters() {
#if defined(__GNUC__) || defined(__clang__)
    asm volatile(
        "pxor %%xmm0, %%xmm0\n\tpxor %%xmm1, %%xmm1\n\tpxor %%xmm2, %%xmm2\n\tpxor %%xmm3, %%xmm3\n\t"
        "pxor %%xmm4, %%xmm4\n\tpxor %%xmm5, %%xmm5\n\tpxor %%xmm6, %%xmm6\n\tpxor %%xmm7, %%xmm7\n\t"
        "pxor %%xmm8, %%xmm8\n\tpxor %%xmm9, %%xmm9\n\tpxor %%xmm10, %%xmm10\n\tpxor %%xmm11, %%xmm11\n\t"
        "pxor %%xmm12, %%xmm12\n\tpxor %%xmm13, %%xmm13\n\tpxor %%xmm14, %%xmm14\n\tpxor %%xmm15, %%xmm15" ::
            : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11",
              "xmm12", "xmm13", "xmm14", "xmm15");
#endif
}

}  // namespace

void AesNiKeySchedule(const TKey256& key, void* schedule) {
    auto* keys = new (schedule) InstructionSchedule;
    // The key word order: each 4-byte group of the buffer, reversed, is the
    // standard AES-256 key, whose round keys are the instructions' form.
    const __m128i reverse = _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    __m128i k[15];
    k[0] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key.data())), reverse);
    k[1] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(key.data() + 16)), reverse);
    KeyPair<0x01>(k, 2);
    KeyPair<0x02>(k, 4);
    KeyPair<0x04>(k, 6);
    KeyPair<0x08>(k, 8);
    KeyPair<0x10>(k, 10);
    KeyPair<0x20>(k, 12);
    KeyPair<0x40>(k, 14);
    for (int r = 0; r < 15; ++r) _mm_store_si128(reinterpret_cast<__m128i*>(keys->encryption.round[r]), k[r]);
    AesNiDecryptionKeys(keys->encryption, keys->decryption);
    Wipe(k, sizeof k);
    ClearVectorRegisters();
}

void AesNiEncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Run<true>(in, out, count, static_cast<const InstructionSchedule*>(schedule)->encryption);
}

void AesNiDecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Run<false>(in, out, count, static_cast<const InstructionSchedule*>(schedule)->decryption);
}

}  // namespace velvarin::detail
