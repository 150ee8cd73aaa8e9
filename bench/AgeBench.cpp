// The age format. At the program's work factor scrypt is nearly all of the
// time, so encrypting and decrypting a short text stand beside scrypt alone,
// called straight through libcrypto with the same parameters. The payload's
// speed (ChaCha20-Poly1305 in 64 KiB chunks, and the armor) is measured at
// the lightest work factor on 64 MiB, beside libcrypto sealing the same
// chunks alone, and the armored form beside the binary one.
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <array>

#include "BenchSupport.h"
#include "age/Age.h"

namespace velvarin::bench {

namespace {

// One passphrase for every age benchmark, so scrypt alone and Encrypt/Decrypt derive from the same
// input.
constexpr std::string_view kPassphrase = "correct horse battery staple";

// Derives one 32-byte key through OpenSSL's KDF interface with N = 2^workFactor, r = 8, p = 1 and
// a zeroed 44-byte salt: the anchor that age's Encrypt and Decrypt are divided by.
void ScryptAlone(int workFactor) {
    // maxMemory is 2^33 bytes; at work factor 18 scrypt needs 128 · 8 · 2^18 = 256 MiB, which must
    // fit under this limit or the derivation is refused.
    std::uint64_t n = std::uint64_t{1} << workFactor, maxMemory = std::uint64_t{1} << 33;
    std::uint32_t r = 8, p = 1;
    std::array<unsigned char, 44> salt{};
    std::array<unsigned char, 32> out{};
    // OSSL_PARAM holds pointers to n, r, p, maxMemory, the salt and the passphrase, so all must
    // live until the derive call; the const_cast only fits the constructor's signature.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(kPassphrase.data()),
                                          kPassphrase.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, salt.data(), salt.size()),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &n),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &r),
        OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &p),
        OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &maxMemory),
        OSSL_PARAM_construct_end(),
    };
    // The algorithm is fetched and a context made on each call, so their setup is timed along with
    // the derivation.
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "SCRYPT", nullptr);
    EVP_KDF_CTX* context = EVP_KDF_CTX_new(kdf);
    // A failed derivation aborts instead of yielding a meaningless timing.
    if (EVP_KDF_derive(context, out.data(), out.size(), params) != 1) std::abort();
    EVP_KDF_CTX_free(context);
    EVP_KDF_free(kdf);
    // Keeps the compiler from dropping a derivation whose key is otherwise unused.
    benchmark::DoNotOptimize(out);
}

// ChaCha20-Poly1305 over `bytes` in 64 KiB chunks, a nonce and a tag each.
void SealChunksAlone(const std::uint8_t* in, std::uint8_t* out, std::size_t bytes) {
    // One context for all chunks: the key is set once here, and each chunk below sets only its
    // nonce.
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_chacha20_poly1305(), nullptr, Key32(), nullptr);
    std::array<unsigned char, 12> nonce{};
    // For 64 MiB this loops 1024 times; a final chunk shorter than kChunkBytes is sealed at its
    // own size.
    for (std::size_t at = 0; at < bytes; at += age::kChunkBytes) {
        const int size = static_cast<int>(std::min(age::kChunkBytes, bytes - at));
        int written = 0;
        // Byte 10 of the nonce takes the chunk's index, at / 65536: at = 196608 gives 3; the cast
        // keeps the index's low eight bits.
        nonce[10] = static_cast<unsigned char>(at >> 16);
        EVP_EncryptInit_ex(context, nullptr, nullptr, nullptr, nonce.data());
        // out is never advanced, so every chunk overwrites the one before it.
        EVP_EncryptUpdate(context, out, &written, in + at, size);
        EVP_EncryptFinal_ex(context, out + written, &written);
        // The 16-byte tag goes right after the chunk's cipher text, as in a sealed age chunk.
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, 16, out + size);
    }
    EVP_CIPHER_CTX_free(context);
}

}  // namespace

void RegisterAgeBenchmarks() {
    // A reference into RandomText's static cache, which lasts the whole program, so the lambdas
    // below may capture it by reference after this function returns.
    const std::string& shortText = RandomText(1024);
    const std::string scrypt = "age/scrypt alone, work factor 18";
    const std::string encrypt = "age/Encrypt 1KiB, work factor 18";
    const std::string decrypt = "age/Decrypt 1KiB, work factor 18";
    // Timed at age::kWorkFactor, the factor the Encrypt and Decrypt names below state.
    Register(scrypt, 1024, [](benchmark::State& state) {
        for (auto _ : state) ScryptAlone(age::kWorkFactor);
    })->Unit(benchmark::kMillisecond);
    Register(encrypt, 1024, [&shortText](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(age::Encrypt(shortText, kPassphrase));
    })->Unit(benchmark::kMillisecond);
    Register(decrypt, 1024, [&shortText](benchmark::State& state) {
        // Encrypted once, outside the loop, so only decryption is timed; plain is reused across
        // iterations.
        const std::string text = age::Encrypt(shortText, kPassphrase);
        std::string plain;
        for (auto _ : state) age::Decrypt(text, kPassphrase, plain);
    })->Unit(benchmark::kMillisecond);
    // A ratio near 1 means scrypt is nearly all of age's cost.
    AddRatio("age Encrypt at 18 / scrypt alone", encrypt, scrypt);
    AddRatio("age Decrypt at 18 / scrypt alone", decrypt, scrypt);

    // 64 MiB: 1024 chunks of 64 KiB.
    constexpr std::size_t kBig = std::size_t{64} << 20;
    const std::string sealAlone = "age/EVP-chacha20-poly1305 in 64KiB chunks/64MiB";
    Register(sealAlone, kBig, [](benchmark::State& state) {
        const auto* in = reinterpret_cast<const std::uint8_t*>(RandomText(kBig).data());
        // kBig / 4096 adds 16 bytes per 64 KiB chunk, 16384 in all, room for the 1024 tags, plus
        // 64 spare.
        std::uint8_t* out = ScratchBuffer(kBig + kBig / 4096 + 64);
        for (auto _ : state) SealChunksAlone(in, out, kBig);
    });
    // Builds names such as "age/Encryptor binary, work factor 1/64MiB", used both to register and
    // to find benchmarks for the ratios, so the two uses always agree.
    const auto big = [](const std::string& operation, age::Form form) {
        return "age/" + operation + (form == age::Form::Binary ? " binary" : " armored") + ", work factor 1/64MiB";
    };
    for (const age::Form form : {age::Form::Binary, age::Form::Armored}) {
        const std::string formName = form == age::Form::Binary ? "binary" : "armored";
        const std::string encryptBig = big("Encryptor", form);
        const std::string decryptBig = big("Decryptor", form);
        Register(encryptBig, kBig, [form](benchmark::State& state) {
            const std::string& plain = RandomText(kBig);
            std::uint8_t* out = ScratchBuffer(kBig * 2);
            for (auto _ : state) {
                // Work factor 1 makes scrypt's memory 2^11 bytes, leaving the payload's sealing
                // and, when armored, its Base64 as the measured cost.
                age::Encryptor encryptor(kPassphrase, form, 1);
                std::size_t at = 0;
                // The text is fed whole, then drained in 1 MiB reads until Next returns 0; a
                // second drain after Finish takes whatever Finish added.
                encryptor.Feed(plain);
                while (const std::size_t n = encryptor.Next(reinterpret_cast<char*>(out) + at, 1 << 20)) at += n;
                encryptor.Finish();
                while (const std::size_t n = encryptor.Next(reinterpret_cast<char*>(out) + at, 1 << 20)) at += n;
            }
        });
        Register(decryptBig, kBig, [form](benchmark::State& state) {
            // Encrypted once at work factor 1 before timing, so every iteration decrypts the same
            // text.
            const std::string text = age::Encrypt(RandomText(kBig), kPassphrase, form, 1);
            std::uint8_t* out = ScratchBuffer(kBig);
            for (auto _ : state) {
                age::Decryptor decryptor(kPassphrase);
                std::size_t at = 0;
                decryptor.Feed(text);
                while (const std::size_t n = decryptor.Next(out + at, 1 << 20)) at += n;
                decryptor.Finish();
                while (const std::size_t n = decryptor.Next(out + at, 1 << 20)) at += n;
            }
        });
        AddRatio("age Encryptor " + formName + " / chunks sealed alone", encryptBig, sealAlone);
        AddRatio("age Decryptor " + formName + " / chunks sealed alone", decryptBig, sealAlone);
    }
    // The armor's Base64 goes through the codec's vector lines: a small part
    // of the sealing's cost.
    for (const std::string operation : {"Encryptor", "Decryptor"}) {
        // The armored form may take at most 1.3 times the binary one; "met" needs both CPU and
        // real time within that bound.
        AddRatio("age " + operation + " armored / binary", big(operation, age::Form::Armored),
                 big(operation, age::Form::Binary), 1.3);
    }
}

}  // namespace velvarin::bench
