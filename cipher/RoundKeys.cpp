// The round keys of the AES instructions from a schedule's words.
#include <cstdint>
#include <cstring>

#include "cipher/CipherKernels.h"

namespace velvarin::detail {

void HardwareEncryptionKeys(const TRoundKeys& w, TAesRoundKeys& keys) {
    // Each word from bits 31-24 down: row 0 of its column first, as the
    // round key meets the state.
    for (int i = 0; i < 60; ++i) {
        const std::uint32_t k = w[i];
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(k >> 24), static_cast<std::uint8_t>(k >> 16),
                                       static_cast<std::uint8_t>(k >> 8), static_cast<std::uint8_t>(k)};
        std::memcpy(&keys.round[i / 4][4 * (i % 4)], bytes, 4);
    }
}

}  // namespace velvarin::detail
