// The payload's chunks: each sealed with ChaCha20-Poly1305 under the payload
// key, HKDF-SHA-256(file key, salt = the payload's nonce, "payload"), with a
// 12-byte nonce: an 11-byte big-endian chunk counter from zero, then 1 for
// the last chunk and 0 for every other (STREAM).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "age/Age.h"
#include "age/Header.h"
#include "age/Primitives.h"

namespace velvarin::age {

inline constexpr std::size_t kPayloadNonceBytes = 16;
// A full chunk as sealed: its plain bytes and the tag.
inline constexpr std::size_t kSealedChunkBytes = kChunkBytes + kTagBytes;

class PayloadCipher {
public:
    PayloadCipher(std::span<const std::uint8_t, kFileKeyBytes> fileKey,
                  std::span<const std::uint8_t, kPayloadNonceBytes> nonce);

    // Seals the next chunk into `out` (plain.size() + kTagBytes bytes).
    void Seal(std::span<const std::uint8_t> plain, bool last, std::uint8_t* out);

    // Opens the next chunk as the last one or not; on success moves on to
    // the chunk after it. On failure nothing moves and `out` is wiped.
    [[nodiscard]] bool Open(std::span<const std::uint8_t> sealed, bool last, std::uint8_t* out);

    // How many chunks were sealed or opened.
    std::uint64_t Chunks() const { return counter_; }

private:
    std::array<std::uint8_t, kNonceBytes> Nonce(bool last) const;

    ChaChaPoly aead_;
    std::uint64_t counter_ = 0;
};

}  // namespace velvarin::age
