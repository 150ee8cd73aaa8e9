// The random source of the Windows build (which has no libcrypto): the
// system's preferred generator.
#include <windows.h>
#include <bcrypt.h>

#include <climits>

#include "keys/Random.h"

namespace velvarin::keys {

void SystemRandomBytes(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        const ULONG count = out.size() > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(out.size());
        if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, out.data(), count, BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
            throw ENoRandomBytes();
        out = out.subspan(count);
    }
}

}  // namespace velvarin::keys
