// The choice of cipher path and the whole-block functions that follow it.
#include "cipher/CipherPath.h"

#include <atomic>
#include <string>
#include <stdexcept>

#include "cipher/CipherKernels.h"
#include "platform/CpuFeatures.h"

namespace velvarin {

namespace {

bool Supported(CipherPath path) {
    switch (path) {
        case CipherPath::Portable:
            return true;
#if VELVARIN_X86_KERNELS
        case CipherPath::AesNi:
            return DetectedCpuFeatures().aesNi;
        case CipherPath::Vaes512:
            return DetectedCpuFeatures().vaes512;
#endif
        default:
            return false;
    }
}

std::atomic<CipherPath>& Active() {
    static std::atomic<CipherPath> active{SupportedCipherPaths().back()};
    return active;
}

}  // namespace

std::vector<CipherPath> SupportedCipherPaths() {
    std::vector<CipherPath> paths;
    for (CipherPath p : {CipherPath::Portable, CipherPath::AesNi, CipherPath::Vaes512})
        if (Supported(p)) paths.push_back(p);
    return paths;
}

CipherPath ActiveCipherPath() { return Active().load(std::memory_order_relaxed); }

void SetCipherPath(CipherPath path) {
    if (!Supported(path)) throw std::invalid_argument(std::string("cipher path not supported here: ") + CipherPathName(path));
    Active().store(path, std::memory_order_relaxed);
}

const char* CipherPathName(CipherPath path) {
    switch (path) {
        case CipherPath::Portable:
            return "portable";
        case CipherPath::AesNi:
            return "AES-NI";
        case CipherPath::Vaes512:
            return "VAES-512";
    }
    return "?";
}

void EncryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w) {
    switch (ActiveCipherPath()) {
#if VELVARIN_X86_KERNELS
        case CipherPath::Vaes512:
            return detail::Vaes512EncryptBlocks(in, out, count, w);
        case CipherPath::AesNi:
            return detail::AesNiEncryptBlocks(in, out, count, w);
#endif
        default:
            return detail::PortableEncryptBlocks(in, out, count, w);
    }
}

void DecryptBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count, const TRoundKeys& w) {
    switch (ActiveCipherPath()) {
#if VELVARIN_X86_KERNELS
        case CipherPath::Vaes512:
            return detail::Vaes512DecryptBlocks(in, out, count, w);
        case CipherPath::AesNi:
            return detail::AesNiDecryptBlocks(in, out, count, w);
#endif
        default:
            return detail::PortableDecryptBlocks(in, out, count, w);
    }
}

}  // namespace velvarin
