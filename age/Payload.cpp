/*
 * Derives the payload key from the file key and the payload nonce, then seals or opens the chunks
 * in order. Each chunk's nonce comes from the running counter and the last-chunk flag. The counter
 * moves only when Seal runs or Open succeeds, so each chunk is bound to its position.
 */
#include "age/Payload.h"

#include "platform/Secret.h"

namespace velvarin::age {

namespace {

// The payload key in `key`, which wipes it once the cipher has taken it.
const std::array<std::uint8_t, kKeyBytes>& PayloadKey(std::span<const std::uint8_t, kFileKeyBytes> fileKey,
                                                      std::span<const std::uint8_t, kPayloadNonceBytes> nonce,
                                                      SecretArray<std::uint8_t, kKeyBytes>&& key) {
    // The nonce is the HKDF salt and "payload" is the info string.
    HkdfSha256(fileKey, nonce, "payload", key.Get());
    return key.Get();
}

}  // namespace

PayloadCipher::PayloadCipher(std::span<const std::uint8_t, kFileKeyBytes> fileKey,
                             std::span<const std::uint8_t, kPayloadNonceBytes> nonce)
    : aead_(PayloadKey(fileKey, nonce, SecretArray<std::uint8_t, kKeyBytes>())) {}

std::array<std::uint8_t, kNonceBytes> PayloadCipher::Nonce(bool last) const {
    std::array<std::uint8_t, kNonceBytes> nonce{};
    // Byte i of the counter goes to index 10 - i, so indices 3 to 10 hold it big-endian and
    // indices 0 to 2 stay zero. Worked: counter 1, last chunk gives nonce[10] = 1 and nonce[11] =
    // 1.
    for (int i = 0; i < 8; ++i) nonce[10 - i] = static_cast<std::uint8_t>(counter_ >> (8 * i));
    nonce[11] = last ? 1 : 0;
    return nonce;
}

void PayloadCipher::Seal(std::span<const std::uint8_t> plain, bool last, std::uint8_t* out) {
    aead_.Seal(Nonce(last), plain, out);
    ++counter_;
}

bool PayloadCipher::Open(std::span<const std::uint8_t> sealed, bool last, std::uint8_t* out) {
    // A failed open leaves the counter alone.
    if (!aead_.Open(Nonce(last), sealed, out)) return false;
    ++counter_;
    return true;
}

}  // namespace velvarin::age
