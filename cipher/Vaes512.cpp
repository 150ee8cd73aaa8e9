// AES-256 on VAES with 512-bit registers: four blocks a register, eight
// registers (32 blocks) in flight. Built with -mavx512f -mvaes -maes and
// called only where the processor has them and the system saves the
// registers. No table lookups: the time taken does not depend on the key or
// the text.
#include <immintrin.h>

#include "cipher/CipherKernels.h"

namespace velvarin::detail {

namespace {

// Round key r in the four lanes of a register. Broadcast from the one copy
// in memory as each round needs it (the keyed cipher's, which it wipes),
// rather than kept in a second copy that the compiler may place on the stack.
VELVARIN_INLINE __m512i Key(const TAesRoundKeys& k, int r) {
    // The zero-masked form of the broadcast: GCC 12 warns about the
    // undefined register that the plain form starts from.
    return _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i*>(k.round[r])));
}

template <bool kEncrypt, int N>
VELVARIN_INLINE void Rounds(__m512i (&b)[N], const TAesRoundKeys& k) {
    const __m512i first = Key(k, 0);
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) b[i] = _mm512_xor_si512(b[i], first);
#pragma GCC unroll 13
    for (int r = 1; r < 14; ++r) {
        const __m512i key = Key(k, r);
#pragma GCC unroll 8
        for (int i = 0; i < N; ++i) b[i] = kEncrypt ? _mm512_aesenc_epi128(b[i], key) : _mm512_aesdec_epi128(b[i], key);
    }
    const __m512i last = Key(k, 14);
#pragma GCC unroll 8
    for (int i = 0; i < N; ++i) b[i] = kEncrypt ? _mm512_aesenclast_epi128(b[i], last) : _mm512_aesdeclast_epi128(b[i], last);
}

template <bool kEncrypt>
void Run(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TAesRoundKeys& k) {
    for (; count >= 32; count -= 32, in += 512, out += 512) {
        __m512i b[8];
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) b[i] = _mm512_loadu_si512(in + 64 * i);
        Rounds<kEncrypt>(b, k);
#pragma GCC unroll 8
        for (int i = 0; i < 8; ++i) _mm512_storeu_si512(out + 64 * i, b[i]);
    }
    for (; count >= 4; count -= 4, in += 64, out += 64) {
        __m512i b[1] = {_mm512_loadu_si512(in)};
        Rounds<kEncrypt>(b, k);
        _mm512_storeu_si512(out, b[0]);
    }
    if (count > 0) {
        // 1 to 3 blocks: four 32-bit lanes a block, the others neither read nor written.
        const __mmask16 lanes = static_cast<__mmask16>((1u << (4 * count)) - 1);
        __m512i b[1] = {_mm512_maskz_loadu_epi32(lanes, in)};
        Rounds<kEncrypt>(b, k);
        _mm512_mask_storeu_epi32(out, lanes, b[0]);
    }
}

}  // namespace

void Vaes512EncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Run<true>(in, out, count, static_cast<const InstructionSchedule*>(schedule)->encryption);
}

void Vaes512DecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Run<false>(in, out, count, static_cast<const InstructionSchedule*>(schedule)->decryption);
}

}  // namespace velvarin::detail
