// The random source of a Linux build without libcrypto: the kernel's, which
// blocks only until it has been seeded once after boot.
#include <sys/random.h>

#include <cerrno>

#include "keys/Random.h"

namespace velvarin::keys {

void SystemRandomBytes(std::span<std::uint8_t> out) {
    while (!out.empty()) {
        const ssize_t got = getrandom(out.data(), out.size(), 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw ENoRandomBytes();
        }
        out = out.subspan(static_cast<std::size_t>(got));
    }
}

}  // namespace velvarin::keys
