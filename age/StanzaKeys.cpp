/*
 * Derives the two keys of a passphrase stanza so that encryptor and decryptor compute the same
 * bytes: scrypt over the passphrase and a labelled salt gives the key that seals the file key, and
 * HMAC-SHA-256 under an HKDF-expanded key gives the header's MAC.
 */
#include "age/StanzaKeys.h"

#include <algorithm>

#include "platform/Secret.h"

namespace velvarin::age {

// The key that seals the file key in a passphrase stanza.
void WrapKey(std::string_view passphrase, const std::array<std::uint8_t, 16>& salt, int workFactor,
             std::span<std::uint8_t, kKeyBytes> out) {
    // The salt scrypt sees is the label followed by the 16 stanza bytes; the array is sized for
    // exactly both, so the two copies fill it with no gap.
    std::array<std::uint8_t, kScryptSaltLabel.size() + 16> labelledSalt;
    std::copy(kScryptSaltLabel.begin(), kScryptSaltLabel.end(), labelledSalt.begin());
    std::copy(salt.begin(), salt.end(), labelledSalt.begin() + kScryptSaltLabel.size());
    Scrypt(passphrase, labelledSalt, workFactor, out);
}

std::array<std::uint8_t, kMacBytes> HeaderMac(std::span<const std::uint8_t, kFileKeyBytes> fileKey,
                                              std::string_view macInput) {
    // HKDF runs with an empty salt; only the finished MAC leaves the function, not the key that
    // made it.
    SecretArray<std::uint8_t, kKeyBytes> macKey;
    HkdfSha256(fileKey, {}, "header", macKey.Get());
    std::array<std::uint8_t, kMacBytes> mac;
    HmacSha256(macKey.Get(), macInput, mac);
    return mac;
}

}  // namespace velvarin::age
