// A key made ready once for the path in use, and the whole-block functions
// that run on it.
#include "cipher/AES.h"
#include "cipher/CipherKernels.h"

namespace velvarin {

KeyedCipher::KeyedCipher(const TKey256& key) : KeyedCipher(key, ActiveCipherPath()) {}

// From the key by the path's own expansion, which looks up no table by a key
// byte (the reference's ExpandKey does).
KeyedCipher::KeyedCipher(const TKey256& key, CipherPath path) : kernels_(&detail::KernelsOf(path)) {
    kernels_->keySchedule(key, schedule_.Data());
}

CipherPath KeyedCipher::Path() const { return kernels_->path; }

void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const KeyedCipher& cipher) {
    cipher.kernels_->encryptBlocks(cipher.schedule_.Data(), in, out, count);
}

void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const KeyedCipher& cipher) {
    cipher.kernels_->decryptBlocks(cipher.schedule_.Data(), in, out, count);
}

}  // namespace velvarin
