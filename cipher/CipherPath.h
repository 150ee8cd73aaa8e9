// Which implementation of the block cipher runs.
//
// Every path computes the same cipher, the key word order included; they
// differ only in speed. The fastest path the processor offers is the one in
// use from the start; tests and benchmarks may choose another. A keyed
// cipher (cipher/AES.h) takes the path in use when it is given its key.
#pragma once

#include <vector>

namespace velvarin {

enum class CipherPath {
    Portable,  // table lookups: the reference, on every processor
    AesNi,     // AES instructions on 128-bit registers, 12 blocks in flight
    Vaes512,   // VAES on 512-bit registers, 32 blocks in flight
};

// The paths this processor can run, slowest first; Portable is always there.
std::vector<CipherPath> SupportedCipherPaths();

// The path that keyed ciphers made from now on take.
CipherPath ActiveCipherPath();

// Makes `path` the one in use, for this process and every thread. Throws
// std::invalid_argument when the processor cannot run it.
void SetCipherPath(CipherPath path);

// A short name for people: "portable", "AES-NI", "VAES-512".
const char* CipherPathName(CipherPath path);

}  // namespace velvarin
