// Inside the cipher: the whole-block functions of each path and the round
// keys in the form the AES instructions take them. Not for the program's use;
// the tests look in to prove the paths equal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cipher/AES.h"

namespace velvarin::detail {

using BlocksFunction = void (*)(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);

void PortableEncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);
void PortableDecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);

// Fifteen 16-byte round keys. Round key r of the schedule becomes the bytes
// of w[4r] .. w[4r + 3], each word written from bits 31-24 down: exactly what
// AddRoundKey XORs into the state, so the instructions need no other order.
struct alignas(64) TAesRoundKeys {
    std::uint8_t round[15][16];
};

// The encryption round keys, in the instructions' form, from the schedule:
// the plain form, the reference for the fast one below.
void HardwareEncryptionKeys(const TRoundKeys& w, TAesRoundKeys& keys);

#if VELVARIN_X86_KERNELS
// The block values of the instruction paths must stay in registers: inlined,
// their steps never put a block on the stack.
#if defined(__GNUC__) || defined(__clang__)
#define VELVARIN_INLINE inline __attribute__((always_inline))
#else
#define VELVARIN_INLINE inline
#endif

// The same with a byte shuffle a round key: made again for every call of
// the block functions, so it must cost next to nothing.
void AesNiEncryptionKeys(const TRoundKeys& w, TAesRoundKeys& keys);

// The keys of the equivalent inverse cipher that AESDEC runs: the encryption
// keys in reverse order, the 13 inner ones through InvMixColumns (AESIMC).
void AesNiDecryptionKeys(const TAesRoundKeys& encryption, TAesRoundKeys& decryption);

// The round keys in the instructions' form for one direction, wiped when they
// go out of scope. Made out of line in the AES-NI file: an inline function
// here would be compiled for every file's instructions, and the linker could
// keep the copy that needs the widest ones.
class InstructionRoundKeys {
public:
    InstructionRoundKeys(const TRoundKeys& w, bool decryption);
    ~InstructionRoundKeys();
    InstructionRoundKeys(const InstructionRoundKeys&) = delete;
    InstructionRoundKeys& operator=(const InstructionRoundKeys&) = delete;
    const TAesRoundKeys& Keys() const { return keys_; }

private:
    TAesRoundKeys keys_;
};

void AesNiEncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);
void AesNiDecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);
void Vaes512EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);
void Vaes512DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w);
#endif

}  // namespace velvarin::detail
