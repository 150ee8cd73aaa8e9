// AES-256 on the AES instructions of 128-bit registers (AES-NI): eight
// independent blocks in flight, enough to cover the instructions' latency.
// Built with -maes -mssse3 and called only where the processor has both.
// No table lookups: the time taken does not depend on the key or the text.
#include <immintrin.h>

#include "cipher/CipherKernels.h"

namespace velvarin::detail {

namespace {

__m128i Key(const TAesRoundKeys& k, int r) { return _mm_load_si128(reinterpret_cast<const __m128i*>(k.round[r])); }

template <int N>
void Encrypt(const std::uint8_t* in, std::uint8_t* out, const TAesRoundKeys& k) {
    __m128i b[N];
    const __m128i first = Key(k, 0);
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) b[i] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in) + i), first);
    for (int r = 1; r < 14; ++r) {
        const __m128i key = Key(k, r);
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) b[i] = _mm_aesenc_si128(b[i], key);
    }
    const __m128i last = Key(k, 14);
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + i, _mm_aesenclast_si128(b[i], last));
}

template <int N>
void Decrypt(const std::uint8_t* in, std::uint8_t* out, const TAesRoundKeys& k) {
    __m128i b[N];
    const __m128i first = Key(k, 0);
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) b[i] = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in) + i), first);
    for (int r = 1; r < 14; ++r) {
        const __m128i key = Key(k, r);
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) b[i] = _mm_aesdec_si128(b[i], key);
    }
    const __m128i last = Key(k, 14);
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out) + i, _mm_aesdeclast_si128(b[i], last));
}

template <void (*Eight)(const std::uint8_t*, std::uint8_t*, const TAesRoundKeys&),
          void (*Four)(const std::uint8_t*, std::uint8_t*, const TAesRoundKeys&),
          void (*One)(const std::uint8_t*, std::uint8_t*, const TAesRoundKeys&)>
void Run(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TAesRoundKeys& k) {
    for (; count >= 8; count -= 8, in += 128, out += 128) Eight(in, out, k);
    if (count >= 4) {
        Four(in, out, k);
        count -= 4, in += 64, out += 64;
    }
    for (; count > 0; --count, in += 16, out += 16) One(in, out, k);
}

}  // namespace

void AesNiDecryptionKeys(const TAesRoundKeys& encryption, TAesRoundKeys& decryption) {
    _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[0]), Key(encryption, 14));
    for (int r = 1; r < 14; ++r)
        _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[r]), _mm_aesimc_si128(Key(encryption, 14 - r)));
    _mm_store_si128(reinterpret_cast<__m128i*>(decryption.round[14]), Key(encryption, 0));
}

void AesNiEncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w) {
    TAesRoundKeys k;
    HardwareEncryptionKeys(w, k);
    Run<Encrypt<8>, Encrypt<4>, Encrypt<1>>(in, out, count, k);
    SecureWipe(&k, sizeof k);
}

void AesNiDecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w) {
    TAesRoundKeys e, d;
    HardwareEncryptionKeys(w, e);
    AesNiDecryptionKeys(e, d);
    SecureWipe(&e, sizeof e);
    Run<Decrypt<8>, Decrypt<4>, Decrypt<1>>(in, out, count, d);
    SecureWipe(&d, sizeof d);
}

}  // namespace velvarin::detail
