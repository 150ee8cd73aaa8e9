// Which implementation of the block cipher runs.
//
// Every path computes the same cipher, the key word order included, and
// none looks anything up by a byte of the key or the text (the table-driven
// reference in cipher/AES.h is not a path); they differ only in speed. The
// fastest path the processor offers is the one in use from the start; tests
// and benchmarks may choose another. A keyed cipher (cipher/AES.h) takes the
// path in use when it is given its key.
#pragma once

#include <vector>

namespace velvarin {

enum class CipherPath {
    Portable,  // bitsliced on 64-bit words, constant time, on every processor
    AesNi,     // AES instructions on 128-bit registers, 12 blocks in flight
    Vaes512,   // VAES on 512-bit registers, 32 blocks in flight
    ArmAes,    // the ARMv8 Cryptography Extensions, 4 blocks in flight
};

// The environment variable that names the path a process starts on
// (CipherPathName's name, e.g. "bitsliced"), when the processor runs it.
inline constexpr const char* kCipherPathVariable = "VELVARIN_CIPHER_PATH";

// The paths this processor can run, slowest first; Portable is always there.
std::vector<CipherPath> SupportedCipherPaths();

// The path that keyed ciphers made from now on take.
CipherPath ActiveCipherPath();

// Makes `path` the one in use, for this process and every thread. Throws
// std::invalid_argument when the processor cannot run it.
void SetCipherPath(CipherPath path);

// A short name for people: "bitsliced", "AES-NI", "VAES-512", "ARMv8-AES".
const char* CipherPathName(CipherPath path);

}  // namespace velvarin
