// The passphrase stanza's keys, shared by the encryptor and the decryptor:
// the key that seals the file key, and the header's MAC.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "age/Header.h"
#include "age/Primitives.h"

namespace velvarin::age {

// The fixed nonce of a stanza's sealed file key.
inline constexpr std::array<std::uint8_t, kNonceBytes> kStanzaNonce{};

// The key that seals the file key in a passphrase stanza.
void WrapKey(std::string_view passphrase, const std::array<std::uint8_t, 16>& salt, int workFactor,
             std::span<std::uint8_t, kKeyBytes> out);

std::array<std::uint8_t, kMacBytes> HeaderMac(std::span<const std::uint8_t, kFileKeyBytes> fileKey,
                                              std::string_view macInput);

}  // namespace velvarin::age
