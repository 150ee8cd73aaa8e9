/*
 * Helpers for the core tests: hex conversion, key buffers in the key word order, and an OpenSSL
 * AES-256-ECB oracle that builds the expected encrypted text. It also has a Base64 decode that
 * records its output, seeded random bytes and readable names for the cipher and codec paths.
 * IndependentEncrypt relies on StandardKeyOf and OpenSslEcb, and the path lists filter what
 * SupportedCipherPaths and SupportedCodecPaths report.
 */
#include "TestSupport.h"

#include <openssl/evp.h>

#include <algorithm>
#include <random>
#include <stdexcept>

#include "codec/Base64.h"

namespace velvarin::test {

Bytes FromHex(std::string_view hex) {
    Bytes out;
    // The input is read two digits per byte; an odd last digit is ignored, and std::stoi throws on
    // a pair that is not hex.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

std::string ToHex(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < size; ++i) {
        // Digits are lowercase, high nibble first: 0xA5 gives "a5".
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
    std::copy(key32, key32 + 32, k.begin());
    return k;
}

Bytes OpenSslEcb(bool encrypt, const std::uint8_t* standardKey, const Bytes& blocks) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // The sixteen spare bytes are room for whatever the final call writes; the size is cut to n +
    // tail afterwards.
    Bytes out(blocks.size() + 16);
    int n = 0, tail = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, standardKey, nullptr, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    if (!blocks.empty()) EVP_CipherUpdate(ctx, out.data(), &n, blocks.data(), static_cast<int>(blocks.size()));
    EVP_CipherFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + tail);
    return out;
}

TKey256 StandardKeyOf(std::string_view key) {
    std::uint8_t buffer[32] = {};
    // Short keys are padded with zeros and long ones are cut to 32 bytes: "k" gives 'k' and 31
    // zeros, and after group reversal 'k' lands at index 3.
    std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 32), buffer);
    return GroupReversed(buffer);
}

std::optional<std::string> Decode(std::string_view text) {
    class Recorder : public ByteSink {
    public:
        // Each write replaces what was recorded, so only the last one is kept; with no write the
        // result stays empty.
        void WriteExact(const void* data, std::size_t count) override {
            written = std::string(static_cast<const char*>(data), count);
        }
        std::optional<std::string> written;
    } recorder;
    Base64Decode(text, recorder);
    return recorder.written;
}

std::string IndependentEncrypt(const std::string& text, const std::string& key) {
    const TKey256 standard = StandardKeyOf(key);

    Bytes plain(text.begin(), text.end());
    // The text is zero-padded up to a multiple of 16: 17 bytes become 32, and 0 stay 0.
    plain.resize((plain.size() + 15) / 16 * 16, 0);
    const Bytes cipher = OpenSslEcb(true, standard.data(), plain);

    Bytes all = {static_cast<std::uint8_t>(text.size()), static_cast<std::uint8_t>(text.size() >> 8),
                 static_cast<std::uint8_t>(text.size() >> 16), static_cast<std::uint8_t>(text.size() >> 24)};
    all.insert(all.end(), cipher.begin(), cipher.end());

    std::string b64(4 * ((all.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), all.data(), static_cast<int>(all.size()));
    b64.resize(n);
    std::string out;
    for (std::size_t i = 0; i < b64.size(); i += 64) out += b64.substr(i, 64) + "\r\n";
    return out;
}

Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    // Each byte takes the low eight bits of one draw, so the same seed gives the same bytes.
    for (auto& x : b) x = static_cast<std::uint8_t>(rng());
    return b;
}

std::string TestName(CipherPath path) {
    switch (path) {
        case CipherPath::Portable:
            return "Bitsliced";
        case CipherPath::AesNi:
            return "AesNi";
        case CipherPath::Vaes512:
            return "Vaes512";
        case CipherPath::ArmAes:
            return "ArmAes";
    }
    // This return is reached only for a value outside the listed enumerators.
    return "Unknown";
}

std::string TestName(CodecPath path) {
    switch (path) {
        case CodecPath::Scalar:
            return "Scalar";
        case CodecPath::Avx2:
            return "Avx2";
        case CodecPath::Avx512Vbmi:
            return "Avx512Vbmi";
        case CodecPath::Neon:
            return "Neon";
    }
    return "Unknown";
}

std::vector<CipherPath> HardwareCipherPaths() {
    std::vector<CipherPath> paths = SupportedCipherPaths();
    // The list keeps every supported path except Portable, so it may be empty.
    paths.erase(std::remove(paths.begin(), paths.end(), CipherPath::Portable), paths.end());
    return paths;
}

std::vector<CodecPath> SimdCodecPaths() {
    std::vector<CodecPath> paths = SupportedCodecPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), CodecPath::Scalar), paths.end());
    return paths;
}

}  // namespace velvarin::test
