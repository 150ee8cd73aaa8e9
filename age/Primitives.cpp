/*
 * Thin wrappers over libcrypto: random bytes, scrypt and HKDF through an EVP_KDF fetched by name
 * on each call, one-shot HMAC-SHA-256, a constant-time compare, and ChaChaPoly. ChaChaPoly keys
 * one encryption context and one decryption context once, then sets only the nonce on each call.
 * Each libcrypto failure goes through Check, which throws std::bad_alloc for an allocation failure
 * and Error otherwise.
 */
#include "age/Primitives.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>
#include <new>
#include <string>

#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin::age {

namespace {

// A failure of libcrypto itself (not of a text): it names what failed and
// libcrypto's own reason.
[[noreturn]] void ThrowLibcryptoError(const char* what) {
    // ERR_get_error takes the earliest queued error. Clearing the rest keeps stale entries from
    // being reported by a later failure.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (ERR_GET_REASON(code) == ERR_R_MALLOC_FAILURE) throw std::bad_alloc();
    std::string message = std::string(what) + " ha fallado en libcrypto";
    // With no queued code, the message names only what failed.
    if (const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr) message += std::string(": ") + reason;
    throw Error(message);
}

void Check(bool ok, const char* what) {
    if (!ok) ThrowLibcryptoError(what);
}

struct KdfContextDeleter {
    void operator()(EVP_KDF_CTX* context) const { EVP_KDF_CTX_free(context); }
};
using KdfContext = std::unique_ptr<EVP_KDF_CTX, KdfContextDeleter>;

KdfContext FetchKdf(const char* name) {
    // The context holds its own reference to the KDF, so the fetched handle can be freed right
    // after the context is made.
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, name, nullptr);
    Check(kdf != nullptr, name);
    KdfContext context(EVP_KDF_CTX_new(kdf));
    EVP_KDF_free(kdf);
    Check(context != nullptr, name);
    return context;
}

// OpenSSL takes octet strings through non-const pointers, but only reads them.
void* Bytes(const void* data) { return const_cast<void*>(data); }

}  // namespace

void RandomBytes(std::span<std::uint8_t> out) {
    // RAND_bytes returns 1 only on success.
    Check(RAND_bytes(out.data(), static_cast<int>(out.size())) == 1, "RAND_bytes");
}

void Scrypt(std::string_view passphrase, std::span<const std::uint8_t> salt, int workFactor,
            std::span<std::uint8_t, kKeyBytes> out) {
    // Worked: work factor 18 gives N = 262144 with r = 8 and p = 1.
    std::uint64_t n = std::uint64_t{1} << workFactor;
    std::uint32_t r = 8;
    std::uint32_t p = 1;
    // scrypt's two arrays take 128 r (N + p + 2) bytes: 256 MiB at work
    // factor 18, 4 GiB at 22. libcrypto refuses more than 32 MiB unless told.
    std::uint64_t maxMemory = 128 * std::uint64_t{r} * (n + p + 2);
    // The parameters point at n, r, p and maxMemory, so those locals must live until
    // EVP_KDF_derive returns.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, Bytes(passphrase.data()), passphrase.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, Bytes(salt.data()), salt.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &n),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &r),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &p),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &maxMemory),
        OSSL_PARAM_construct_end(),
    };
    const KdfContext context = FetchKdf(OSSL_KDF_NAME_SCRYPT);
    Check(EVP_KDF_derive(context.get(), out.data(), out.size(), params) == 1, "scrypt");
}

void HkdfSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> salt, std::string_view info,
                std::span<std::uint8_t, kKeyBytes> out) {
    // A writable array because the constructor takes a char*. The size 0 lets libcrypto measure
    // the string itself.
    char digest[] = "SHA256";
    // Five slots: digest, key, an optional salt, info and the end marker.
    OSSL_PARAM params[5];
    OSSL_PARAM* p = params;
    *p++ = OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0);
    *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, Bytes(key.data()), key.size());
    // No salt is the same as an empty one: HashLen zero bytes (RFC 5869).
    if (!salt.empty()) *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, Bytes(salt.data()), salt.size());
    *p++ = OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, Bytes(info.data()), info.size());
    *p = OSSL_PARAM_construct_end();
    const KdfContext context = FetchKdf(OSSL_KDF_NAME_HKDF);
    Check(EVP_KDF_derive(context.get(), out.data(), out.size(), params) == 1, "HKDF");
}

void HmacSha256(std::span<const std::uint8_t> key, std::string_view data, std::span<std::uint8_t, 32> out) {
    std::size_t written = 0;
    // The call must succeed and write exactly the 32 bytes that out holds.
    Check(EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
                    reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), out.size(),
                    &written) != nullptr &&
              written == out.size(),
          "HMAC-SHA-256");
}

bool EqualInConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // Different lengths return false without comparing. CRYPTO_memcmp's time depends only on the
    // length.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

struct ChaChaPoly::Context {
    EVP_CIPHER_CTX* encrypt = nullptr;
    EVP_CIPHER_CTX* decrypt = nullptr;
    ~Context() {
        EVP_CIPHER_CTX_free(encrypt);  // libcrypto wipes the key schedule as it frees it
        EVP_CIPHER_CTX_free(decrypt);
    }
};

ChaChaPoly::ChaChaPoly(std::span<const std::uint8_t, kKeyBytes> key) : context_(new Context) {
    // Guards the new Context while the constructor can still throw, since the destructor would not
    // run then. It is released once both contexts are ready.
    std::unique_ptr<Context> context(context_);
    context->encrypt = EVP_CIPHER_CTX_new();
    context->decrypt = EVP_CIPHER_CTX_new();
    Check(context->encrypt && context->decrypt, "ChaCha20-Poly1305");
    // The key is set here once, with no nonce. Seal and Open later pass only the nonce.
    Check(EVP_EncryptInit_ex(context->encrypt, EVP_chacha20_poly1305(), nullptr, key.data(), nullptr) == 1 &&
              EVP_DecryptInit_ex(context->decrypt, EVP_chacha20_poly1305(), nullptr, key.data(), nullptr) == 1,
          "ChaCha20-Poly1305");
    context.release();
}

ChaChaPoly::~ChaChaPoly() { delete context_; }

void ChaChaPoly::Seal(std::span<const std::uint8_t, kNonceBytes> nonce, std::span<const std::uint8_t> plain,
                      std::uint8_t* out) {
    EVP_CIPHER_CTX* c = context_->encrypt;
    int written = 0, last = 0;
    // EVP takes int lengths, hence the size check. The tag is written right after the ciphertext,
    // at out + plain.size().
    Check(plain.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
              EVP_EncryptInit_ex(c, nullptr, nullptr, nullptr, nonce.data()) == 1 &&
              EVP_EncryptUpdate(c, out, &written, plain.data(), static_cast<int>(plain.size())) == 1 &&
              EVP_EncryptFinal_ex(c, out + written, &last) == 1 &&
              EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_AEAD_GET_TAG, kTagBytes, out + plain.size()) == 1,
          "ChaCha20-Poly1305");
}

bool ChaChaPoly::Open(std::span<const std::uint8_t, kNonceBytes> nonce, std::span<const std::uint8_t> sealed,
                      std::uint8_t* out) {
    // Input shorter than a tag returns false without calling libcrypto.
    if (sealed.size() < kTagBytes) return false;
    const std::size_t size = sealed.size() - kTagBytes;
    EVP_CIPHER_CTX* c = context_->decrypt;
    int written = 0, last = 0;
    Check(size <= static_cast<std::size_t>(std::numeric_limits<int>::max()) &&
              EVP_DecryptInit_ex(c, nullptr, nullptr, nullptr, nonce.data()) == 1 &&
              EVP_DecryptUpdate(c, out, &written, sealed.data(), static_cast<int>(size)) == 1 &&
              EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_AEAD_SET_TAG, kTagBytes, Bytes(sealed.data() + size)) == 1,
          "ChaCha20-Poly1305");
    // DecryptFinal returns 1 only when the tag matches.
    if (EVP_DecryptFinal_ex(c, out + written, &last) == 1) return true;
    // A failed tag check leaves an error in the queue, and clearing it keeps a later
    // ThrowLibcryptoError from reporting it.
    ERR_clear_error();
    // DecryptUpdate has already written unauthenticated plaintext into out, so it is wiped before
    // returning false.
    Wipe(out, size);
    return false;
}

}  // namespace velvarin::age
