// An independent AES-256-ECB from OpenSSL, the oracle of the tests that
// hold whole encrypted texts to it. Built only where libcrypto is at hand.
#pragma once

#include <cstdint>
#include <string>

#include "TestSupport.h"

namespace velvarin::test {

// OpenSSL AES-256-ECB without padding over whole blocks.
Bytes OpenSslEcb(bool encrypt, const std::uint8_t* standardKey, const Bytes& blocks);

// The encrypted text computed without our code path: OpenSSL ECB under the
// group-reversed key buffer, behind the length header, in 64-character CR LF
// Base64 lines (OpenSSL's own encoder, re-wrapped).
std::string IndependentEncrypt(const std::string& text, const std::string& key);

}  // namespace velvarin::test
