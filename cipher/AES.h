// AES-256 block cipher (unit AES).
//
// FIPS-197 AES-256 with one deliberate difference that every encrypted text
// rests on: the 32-byte key buffer enters the key schedule as eight
// little-endian 32-bit words. Given buffer k, the cipher is standard AES-256
// under the key whose 4-byte groups are k's groups with their bytes reversed.
// Never "fix" this: texts already encrypted would stop decrypting.
//
// State layout: byte 4c + r of a block is row r, column c. In a schedule
// word, bits 31-24 are row 0 and bits 7-0 are row 3.
//
// The table-driven reference cipher that every path is held to lives with
// the tests (tests/common/ReferenceCipher.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "cipher/CipherPath.h"
#include "platform/Secret.h"

namespace velvarin {

using TBlock128 = std::array<std::uint8_t, 16>;
using TKey256 = std::array<std::uint8_t, 32>;
using TRoundKeys = std::array<std::uint32_t, 60>;

namespace detail {
struct CipherKernels;
}

// A key made ready for one cipher path: its schedule is made once, in the
// form that path takes (bit planes, or the AES instructions' round keys for
// both directions), and wiped when the object goes. The path is the one in
// use when the key is given (CipherPath.h), or the one named; a later change
// of path does not touch a cipher already keyed. Many threads may use one
// keyed cipher at a time: nothing in it changes after construction.
class KeyedCipher {
public:
    explicit KeyedCipher(const TKey256& key);
    // Throws std::invalid_argument when the processor cannot run `path`.
    KeyedCipher(const TKey256& key, CipherPath path);
    KeyedCipher(const KeyedCipher&) = delete;
    KeyedCipher& operator=(const KeyedCipher&) = delete;

    CipherPath Path() const;

    // Room for the largest schedule of any path.
    static constexpr std::size_t kScheduleBytes = 1024;

private:
    friend void EncryptBlocks(const std::uint8_t*, std::uint8_t*, std::size_t, const KeyedCipher&);
    friend void DecryptBlocks(const std::uint8_t*, std::uint8_t*, std::size_t, const KeyedCipher&);

    const detail::CipherKernels* kernels_;
    alignas(64) SecretArray<std::uint8_t, kScheduleBytes> schedule_;
};

// Enciphers (deciphers) `count` whole 16-byte blocks from `in` to `out`, each
// on its own; `in` and `out` are the same buffer or do not overlap.
void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const KeyedCipher& cipher);
void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const KeyedCipher& cipher);

}  // namespace velvarin
