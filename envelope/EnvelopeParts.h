// Inside the text operations: the sizes they work in, and one text worked
// through in two parts side by side (Halves.cpp). Not for the programs, which
// have envelope/Envelope.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "envelope/Envelope.h"

namespace velvarin::detail {

struct TextParts {
    // What the text operations encipher and encode (decode and decipher) at
    // a time; TextEncryptor tells why this size.
    static constexpr std::size_t kChunkBytes = TextEncryptor::kChunkBytes;

    // Encrypts only the plain text from byte `from` on, a multiple of 48 (at
    // least 48, at most `length`): its text is the encrypted text from line
    // from / 48 on, and the pieces fed are those from `from` on.
    // `blockBefore` is the 16 plain bytes before `from`: the part's first
    // line begins with the end of their block, behind the length header.
    static TextEncryptor EncryptorFrom(const TextKey& key, std::uint64_t length, std::uint64_t from,
                                       const std::uint8_t* blockBefore) {
        return TextEncryptor(key, length, from, blockBefore);
    }

    // Decrypts only the rest of a text whose length header is `length`, from
    // its `from`-th byte behind the header on (a multiple of 16, short of the
    // length): the pieces fed are the text from where `from` + 4 bytes are
    // decoded, and what Next gives is the plain text from byte `from` on.
    // Finish checks the whole text, as it would have.
    static TextDecryptor DecryptorFrom(const TextKey& key, std::uint64_t mostBytes, std::int32_t length,
                                       std::uint64_t from) {
        return TextDecryptor(key, mostBytes, length, from);
    }

    // For the first part of a text decrypted in parts, before anything is
    // fed: gives no more than the first `bodyBytes` bytes of plain text.
    // Finish is not called then.
    static void StopAt(TextDecryptor& first, std::uint64_t bodyBytes) { first.stopAt_ = bodyBytes; }

    // Whether what was fed decoded to the length header and exactly
    // `bodyBytes` more bytes, all given out, and ends between two groups of
    // Base64: where a decryptor for the rest, from `bodyBytes` on, takes over.
    static bool EndsAt(const TextDecryptor& first, std::uint64_t bodyBytes) { return first.EndsAt(bodyBytes); }
};

inline constexpr std::size_t kChunkBytes = TextParts::kChunkBytes;

// `n` bytes made whole blocks: the encrypted bytes behind the length header.
inline constexpr std::uint64_t RoundUpToBlock(std::uint64_t n) { return EncryptedByteCount(n) - 4; }

}  // namespace velvarin::detail
