#include "keys/Random.h"

#include <array>
#include <cassert>
#include <cstring>

#include "platform/Secret.h"

namespace velvarin::keys {

ENoRandomBytes::ENoRandomBytes() : Error("No se han podido obtener bytes aleatorios del sistema") {}

std::uint32_t UniformBelow(std::uint32_t bound) {
    assert(bound >= 1);
    // The largest multiple of `bound` that 2^32 holds, less one: the draws
    // above it are the remainder that would make the low numbers likelier.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % bound + 1) % bound;
    std::array<std::uint8_t, 4> bytes;
    std::uint32_t draw;
    do {
        SystemRandomBytes(bytes);
        std::memcpy(&draw, bytes.data(), sizeof draw);
    } while (draw > limit);
    // What was drawn says what the passphrase is: it does not stay behind.
    Wipe(bytes.data(), bytes.size());
    return draw % bound;
}

}  // namespace velvarin::keys
