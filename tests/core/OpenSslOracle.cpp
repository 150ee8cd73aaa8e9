/*
 * Builds the expected encrypted text with OpenSSL alone. IndependentEncrypt zero-pads the text to
 * whole blocks and enciphers them through OpenSslEcb under the key StandardKeyOf gives. It then
 * puts a four-byte length ahead and Base64-encodes everything in 64-character CR LF lines.
 */
#include "OpenSslOracle.h"

#include <openssl/evp.h>

namespace velvarin::test {

Bytes OpenSslEcb(bool encrypt, const std::uint8_t* standardKey, const Bytes& blocks) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(blocks.size() + 16);
    int n = 0, tail = 0;
    EVP_CipherInit_ex(ctx, EVP_aes_256_ecb(), nullptr, standardKey, nullptr, encrypt ? 1 : 0);
    // Padding is off because the input is always whole blocks, so the output has the same size as
    // the input.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    if (!blocks.empty()) EVP_CipherUpdate(ctx, out.data(), &n, blocks.data(), static_cast<int>(blocks.size()));
    EVP_CipherFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + tail);
    return out;
}

std::string IndependentEncrypt(const std::string& text, const std::string& key) {
    const TKey256 standard = StandardKeyOf(key);

    Bytes plain(text.begin(), text.end());
    plain.resize((plain.size() + 15) / 16 * 16, 0);
    const Bytes cipher = OpenSslEcb(true, standard.data(), plain);

    // The length goes low byte first: a 300-byte text gives 2C 01 00 00.
    Bytes all = {static_cast<std::uint8_t>(text.size()), static_cast<std::uint8_t>(text.size() >> 8),
                 static_cast<std::uint8_t>(text.size() >> 16), static_cast<std::uint8_t>(text.size() >> 24)};
    all.insert(all.end(), cipher.begin(), cipher.end());

    // The extra byte is room for the NUL that EVP_EncodeBlock writes after its four characters per
    // three bytes; the resize to n drops it.
    std::string b64(4 * ((all.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), all.data(), static_cast<int>(all.size()));
    b64.resize(n);
    std::string out;
    for (std::size_t i = 0; i < b64.size(); i += 64) out += b64.substr(i, 64) + "\r\n";
    return out;
}

}  // namespace velvarin::test
