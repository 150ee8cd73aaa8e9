// AES-256 on the ARMv8 Cryptography Extensions: AESE and AESMC to encrypt,
// AESD and AESIMC to decrypt the equivalent inverse cipher; four blocks in
// flight. Built with the crypto extension and called only where AT_HWCAP (or
// the system) says the processor has it. No table lookups, the key
// expansion's S-box included (AESE with a zero round key).
#include <arm_neon.h>

#include <new>

#include "cipher/CipherKernels.h"
#include "platform/Secret.h"

namespace velvarin::detail {

namespace {

inline uint8x16_t Key(const TAesRoundKeys& k, int r) { return vld1q_u8(k.round[r]); }

// The S-box on each byte of a word: spread to all four columns, ShiftRows
// has nothing to move, and AESE with a zero key is SubBytes alone.
std::uint32_t SubWord(std::uint32_t x) {
    const uint8x16_t state = vreinterpretq_u8_u32(vdupq_n_u32(x));
    return vgetq_lane_u32(vreinterpretq_u32_u8(vaeseq_u8(state, vdupq_n_u8(0))), 0);
}

void DecryptionKeys(const TAesRoundKeys& encryption, TAesRoundKeys& decryption) {
    vst1q_u8(decryption.round[0], Key(encryption, 14));
    for (int r = 1; r < 14; ++r) vst1q_u8(decryption.round[r], vaesimcq_u8(Key(encryption, 14 - r)));
    vst1q_u8(decryption.round[14], Key(encryption, 0));
}

template <int N>
inline void Encrypt(const std::uint8_t* in, std::uint8_t* out, const TAesRoundKeys& k) {
    uint8x16_t b[N];
    for (int i = 0; i < N; ++i) b[i] = vld1q_u8(in + 16 * i);
    for (int r = 0; r < 13; ++r) {
        const uint8x16_t key = Key(k, r);
        for (int i = 0; i < N; ++i) b[i] = vaesmcq_u8(vaeseq_u8(b[i], key));
    }
    const uint8x16_t key13 = Key(k, 13), key14 = Key(k, 14);
    for (int i = 0; i < N; ++i) vst1q_u8(out + 16 * i, veorq_u8(vaeseq_u8(b[i], key13), key14));
}

template <int N>
inline void Decrypt(const std::uint8_t* in, std::uint8_t* out, const TAesRoundKeys& k) {
    uint8x16_t b[N];
    for (int i = 0; i < N; ++i) b[i] = vld1q_u8(in + 16 * i);
    for (int r = 0; r < 13; ++r) {
        const uint8x16_t key = Key(k, r);
        for (int i = 0; i < N; ++i) b[i] = vaesimcq_u8(vaesdq_u8(b[i], key));
    }
    const uint8x16_t key13 = Key(k, 13), key14 = Key(k, 14);
    for (int i = 0; i < N; ++i) vst1q_u8(out + 16 * i, veorq_u8(vaesdq_u8(b[i], key13), key14));
}

template <void (*kFour)(const std::uint8_t*, std::uint8_t*, const TAesRoundKeys&),
          void (*kOne)(const std::uint8_t*, std::uint8_t*, const TAesRoundKeys&)>
void Run(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TAesRoundKeys& k) {
    for (; count >= 4; count -= 4, in += 64, out += 64) kFour(in, out, k);
    for (; count > 0; --count, in += 16, out += 16) kOne(in, out, k);
}

}  // namespace

void ArmAesKeySchedule(const TKey256& key, void* schedule) {
    // The key word order, as in the reference: each 4-byte group read least
    // significant byte first, bits 31-24 of a word its first byte.
    SecretArray<std::uint32_t, 60> w;
    for (int i = 0; i < 8; ++i) {
        const std::uint8_t* p = key.data() + 4 * i;
        w[i] = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
    }
    static constexpr std::uint8_t kRcon[8] = {0, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40};
    for (int i = 8; i < 60; ++i) {
        std::uint32_t t = w[i - 1];
        if (i % 8 == 0) {
            t = SubWord((t << 8) | (t >> 24)) ^ (std::uint32_t{kRcon[i / 8]} << 24);
        } else if (i % 8 == 4) {
            t = SubWord(t);
        }
        w[i] = w[i - 8] ^ t;
    }
    auto* keys = new (schedule) InstructionSchedule;
    HardwareEncryptionKeys(w.Get(), keys->encryption);
    DecryptionKeys(keys->encryption, keys->decryption);
}

void ArmAesEncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Run<Encrypt<4>, Encrypt<1>>(in, out, count, static_cast<const InstructionSchedule*>(schedule)->encryption);
}

void ArmAesDecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count) {
    Run<Decrypt<4>, Decrypt<1>>(in, out, count, static_cast<const InstructionSchedule*>(schedule)->decryption);
}

}  // namespace velvarin::detail
