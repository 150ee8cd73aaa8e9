// The random source of a build that carries libcrypto (for the age format).
#include <openssl/rand.h>

#include <climits>

#include "keys/Random.h"

namespace velvarin::keys {

void SystemRandomBytes(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        const int count = out.size() > INT_MAX ? INT_MAX : static_cast<int>(out.size());
        if (RAND_bytes(out.data(), count) != 1) throw ENoRandomBytes();
        out = out.subspan(static_cast<std::size_t>(count));
    }
}

}  // namespace velvarin::keys
