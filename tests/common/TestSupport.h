// Helpers shared by the core and age tests: hex, key buffers in the key word
// order, forced cipher and codec paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/AES.h"
#include "cipher/CipherPath.h"
#include "codec/CodecPath.h"
#include "EncryptedTextParts.h"

namespace velvarin::test {

using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(std::string_view hex);
std::string ToHex(const std::uint8_t* data, std::size_t size);
template <typename C>
std::string ToHex(const C& c) { return ToHex(reinterpret_cast<const std::uint8_t*>(c.data()), c.size()); }

// The key buffer that makes our cipher compute standard AES-256 under
// `standardKey`: each 4-byte group with its bytes reversed. The mapping is its
// own inverse.
TKey256 GroupReversed(const std::uint8_t* key32);
TKey256 KeyBuffer(const std::uint8_t* key32);  // the 32 bytes as they stand

// RandomString's bytes (EncryptedTextParts.h), in a vector.
Bytes RandomBytes(std::size_t n, std::uint32_t seed);

// The key as the standard form of AES-256 takes it: the first 32 bytes of the
// key text, zeros after a shorter one, in the group-reversed order.
TKey256 StandardKeyOf(std::string_view key);

// Runs the cipher (codec) on `path` while it lives, then returns to the path
// that was in use before.
template <typename Path, Path (*Active)(), void (*Set)(Path)>
class ScopedPath {
public:
    explicit ScopedPath(Path path) : before_(Active()) { Set(path); }
    ~ScopedPath() { Set(before_); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    Path before_;
};

using ScopedCipherPath = ScopedPath<CipherPath, ActiveCipherPath, SetCipherPath>;
using ScopedCodecPath = ScopedPath<CodecPath, ActiveCodecPath, SetCodecPath>;

// Names for parameterised tests: the library's name of the path in letters
// and digits only ("AES-NI" gives "AESNI").
std::string TestName(CipherPath path);
std::string TestName(CodecPath path);

// The name generator of a suite instantiated over paths.
struct ParamName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return TestName(info.param);
    }
};

// The hardware paths alone (the ones to hold against the portable one).
std::vector<CipherPath> HardwareCipherPaths();
std::vector<CodecPath> SimdCodecPaths();

}  // namespace velvarin::test
