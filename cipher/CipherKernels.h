// Inside the cipher: what a cipher path is made of. Not for the program's
// use; the tests look in to prove the paths equal.
//
// A path is its kernels: the form its key schedule takes (made once per key,
// into a keyed cipher's storage) and the whole-block functions that run on
// that form. A new path is its functions in a file of its own, declared
// here, one more row in the table of CipherPath.cpp and one more value of
// CipherPath with its name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cipher/AES.h"
#include "cipher/CipherPath.h"

namespace velvarin::detail {

using BlocksFunction = void (*)(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);

struct CipherKernels {
    CipherPath path;
    bool (*supported)();        // whether this processor runs it
    // Makes the path's form of the schedule from the key in a keyed cipher's
    // storage (KeyedCipher::kScheduleBytes, aligned to 64 bytes), with no
    // table looked up by a key byte.
    void (*keySchedule)(const TKey256& key, void* schedule);
    BlocksFunction encryptBlocks;
    BlocksFunction decryptBlocks;
};

// The kernels of `path`; throws std::invalid_argument when the processor
// cannot run it.
const CipherKernels& KernelsOf(CipherPath path);

// The portable path (Bitsliced.cpp): constant time on any processor, its
// schedule the round keys in bit planes.
void BitslicedKeySchedule(const TKey256& key, void* schedule);
void BitslicedEncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);
void BitslicedDecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);

// Fifteen 16-byte round keys. Round key r of the schedule becomes the bytes
// of w[4r] .. w[4r + 3], each word written from bits 31-24 down: exactly what
// AddRoundKey XORs into the state, so the instructions need no other order.
struct alignas(64) TAesRoundKeys {
    std::uint8_t round[15][16];
};

// The schedule of the paths on the AES instructions: the round keys for
// AESENC and those of the equivalent inverse cipher for AESDEC.
struct InstructionSchedule {
    TAesRoundKeys encryption;
    TAesRoundKeys decryption;
};
static_assert(sizeof(InstructionSchedule) <= KeyedCipher::kScheduleBytes && alignof(InstructionSchedule) <= 64);

// The encryption round keys, in the instructions' form, from the schedule's
// words (the ARMv8 path's key schedule makes them so).
void HardwareEncryptionKeys(const TRoundKeys& w, TAesRoundKeys& keys);

#if VELVARIN_X86_KERNELS
// The block values of the instruction paths must stay in registers: inlined,
// their steps never put a block on the stack.
#if defined(__GNUC__) || defined(__clang__)
#define VELVARIN_INLINE inline __attribute__((always_inline))
#else
#define VELVARIN_INLINE inline
#endif

// The keys of the equivalent inverse cipher that AESDEC runs: the encryption
// keys in reverse order, the 13 inner ones through InvMixColumns (AESIMC).
void AesNiDecryptionKeys(const TAesRoundKeys& encryption, TAesRoundKeys& decryption);

// Makes an InstructionSchedule at `schedule` from the key, expanded by
// AESKEYGENASSIST. Out of line in the AES-NI file for both instruction paths:
// an inline function here would be compiled for every file's instructions,
// and the linker could keep the copy that needs the widest ones.
void AesNiKeySchedule(const TKey256& key, void* schedule);

// The blocks of the two instruction paths, on an InstructionSchedule. Each
// file is built for its own instructions and is run only where the
// processor has them; the table of paths is built for any processor.
void AesNiEncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);
void AesNiDecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);
void Vaes512EncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);
void Vaes512DecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);
#endif

#if VELVARIN_ARM64_KERNELS
// The ARMv8 Cryptography Extensions (ArmAes.cpp), on an InstructionSchedule
// made with AESE and AESIMC.
void ArmAesKeySchedule(const TKey256& key, void* schedule);
void ArmAesEncryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);
void ArmAesDecryptBlocks(const void* schedule, const std::uint8_t* in, std::uint8_t* out, std::size_t count);
#endif

}  // namespace velvarin::detail
