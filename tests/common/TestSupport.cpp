/*
 * Implements the shared test helpers: hex conversion both ways, 32-byte key buffers taken as given
 * or with each 4-byte group reversed, seeded random bytes, and the path lists and gtest-safe names
 * that parameterised suites use. StandardKeyOf pads or cuts a key text to 32 bytes and then
 * reverses its groups, so that the cipher's key word order computes standard AES-256.
 */
#include "TestSupport.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "codec/Base64.h"

namespace velvarin::test {

Bytes FromHex(std::string_view hex) {
    Bytes out;
    // Reads two digits at a time, so an odd last digit is dropped: "0a1" gives {0x0a}.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

std::string ToHex(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < size; ++i) {
        // High nibble first, in lowercase, so 0xAB gives "ab", the same form in which the tests
        // write their expected hex.
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}

TKey256 GroupReversed(const std::uint8_t* key32) {
    TKey256 k;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j) k[4 * i + j] = key32[4 * i + 3 - j];
    return k;
}

TKey256 KeyBuffer(const std::uint8_t* key32) {
    TKey256 k;
    // key32 must point to at least 32 readable bytes.
    std::copy(key32, key32 + 32, k.begin());
    return k;
}

TKey256 StandardKeyOf(std::string_view key) {
    std::uint8_t buffer[32] = {};
    // A shorter key leaves zeros after it, and a longer one is cut at 32: "ab" gives 61 62 00 00,
    // which reverses to 00 00 62 61.
    std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 32), buffer);
    return GroupReversed(buffer);
}

Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
    // Same bytes as RandomString for the same seed, so tests using either helper see equal data.
    const std::string bytes = RandomString(n, seed);
    return Bytes(bytes.begin(), bytes.end());
}

namespace {

// gtest takes letters, digits and underscores in a test's name.
std::string LettersAndDigits(std::string_view name) {
    std::string kept;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c))) kept += c;
    return kept;
}

}  // namespace

std::string TestName(CipherPath path) { return LettersAndDigits(CipherPathName(path)); }
std::string TestName(CodecPath path) { return LettersAndDigits(CodecPathName(path)); }

std::vector<CipherPath> HardwareCipherPaths() {
    std::vector<CipherPath> paths = SupportedCipherPaths();
    // Keeps only the paths to compare against Portable; the list is empty when Portable is the
    // only supported path.
    paths.erase(std::remove(paths.begin(), paths.end(), CipherPath::Portable), paths.end());
    return paths;
}

std::vector<CodecPath> SimdCodecPaths() {
    std::vector<CodecPath> paths = SupportedCodecPaths();
    // Same for the codec: Scalar is removed, and the list is empty when no SIMD path is supported.
    paths.erase(std::remove(paths.begin(), paths.end(), CodecPath::Scalar), paths.end());
    return paths;
}

}  // namespace velvarin::test
