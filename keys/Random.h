// Random numbers from the operating system's random source, and nothing
// else: OpenSSL's RAND_bytes where the program carries libcrypto, else
// getrandom (Linux) or BCryptGenRandom (Windows).
#pragma once

#include <cstdint>
#include <span>

#include "error/Error.h"

namespace velvarin::keys {

// The system gave no random bytes (it should never happen).
class ENoRandomBytes : public Error {
public:
    ENoRandomBytes();
};

// Fills `out` with random bytes, or throws ENoRandomBytes.
void SystemRandomBytes(std::span<std::uint8_t> out);

// A number from 0 to bound - 1, each as likely as the others (no modulo
// bias: a draw that would favour the low numbers is thrown away and drawn
// again). `bound` is at least 1.
std::uint32_t UniformBelow(std::uint32_t bound);

}  // namespace velvarin::keys
