// The primitives of the age format, each a thin call into OpenSSL's
// libcrypto: scrypt, HKDF-SHA-256, HMAC-SHA-256, ChaCha20-Poly1305 and the
// system's random bytes. None is written here by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace velvarin::age {

inline constexpr std::size_t kTagBytes = 16;    // a Poly1305 tag
inline constexpr std::size_t kNonceBytes = 12;  // a ChaCha20-Poly1305 nonce
inline constexpr std::size_t kKeyBytes = 32;    // every derived key

// `out.size()` bytes from the operating system's random source.
void RandomBytes(std::span<std::uint8_t> out);

// scrypt with N = 2^workFactor, r = 8, p = 1, into `out` (32 bytes).
void Scrypt(std::string_view passphrase, std::span<const std::uint8_t> salt, int workFactor,
            std::span<std::uint8_t, kKeyBytes> out);

// HKDF-SHA-256 (extract with `salt`, expand with `info`) into `out`.
void HkdfSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> salt, std::string_view info,
                std::span<std::uint8_t, kKeyBytes> out);

// HMAC-SHA-256 of `data` under `key`.
void HmacSha256(std::span<const std::uint8_t> key, std::string_view data, std::span<std::uint8_t, 32> out);

// Whether two byte strings of the same length are equal, in a time that does
// not depend on where they differ.
bool EqualInConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// ChaCha20-Poly1305 under one key, nonce after nonce.
class ChaChaPoly {
public:
    explicit ChaChaPoly(std::span<const std::uint8_t, kKeyBytes> key);
    ~ChaChaPoly();
    ChaChaPoly(const ChaChaPoly&) = delete;
    ChaChaPoly& operator=(const ChaChaPoly&) = delete;

    // Writes the cipher text of `plain` and its tag to `out`
    // (plain.size() + kTagBytes bytes).
    void Seal(std::span<const std::uint8_t, kNonceBytes> nonce, std::span<const std::uint8_t> plain,
              std::uint8_t* out);

    // Writes the plain text of `sealed` (its cipher text and tag) to `out`
    // (sealed.size() - kTagBytes bytes) when the tag is right, and returns
    // whether it was. On a wrong tag `out` is wiped: nothing of a text that
    // failed its check is left behind.
    [[nodiscard]] bool Open(std::span<const std::uint8_t, kNonceBytes> nonce, std::span<const std::uint8_t> sealed,
                            std::uint8_t* out);

private:
    struct Context;
    Context* context_;
};

}  // namespace velvarin::age
