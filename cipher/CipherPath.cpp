// The table of cipher paths and the choice of the one in use.
#include "cipher/CipherPath.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cipher/CipherKernels.h"
#include "platform/CpuFeatures.h"

namespace velvarin {

namespace {

using detail::CipherKernels;

bool Always() { return true; }
#if VELVARIN_X86_KERNELS
bool HasAesNi() { return DetectedCpuFeatures().aesNi; }
bool HasVaes512() { return DetectedCpuFeatures().vaes512; }
#endif
#if VELVARIN_ARM64_KERNELS
bool HasArmAes() { return DetectedCpuFeatures().armAes; }
#endif

// Every path this build has, slowest first.
const CipherKernels kPaths[] = {
    {CipherPath::Portable, Always, detail::BitslicedKeySchedule, detail::BitslicedEncryptBlocks,
     detail::BitslicedDecryptBlocks},
#if VELVARIN_X86_KERNELS
    {CipherPath::AesNi, HasAesNi, detail::AesNiKeySchedule, detail::AesNiEncryptBlocks, detail::AesNiDecryptBlocks},
    {CipherPath::Vaes512, HasVaes512, detail::AesNiKeySchedule, detail::Vaes512EncryptBlocks,
     detail::Vaes512DecryptBlocks},
#endif
#if VELVARIN_ARM64_KERNELS
    {CipherPath::ArmAes, HasArmAes, detail::ArmAesKeySchedule, detail::ArmAesEncryptBlocks,
     detail::ArmAesDecryptBlocks},
#endif
};

const CipherKernels* Find(CipherPath path) {
    for (const CipherKernels& kernels : kPaths)
        if (kernels.path == path) return &kernels;
    return nullptr;
}

// The path a process starts on: the fastest, unless the environment names
// another that the processor runs (tests run everything on each path this
// way, the portable one included, on a processor that has a faster one).
CipherPath StartingPath() {
    const std::vector<CipherPath> paths = SupportedCipherPaths();
    if (const char* wanted = std::getenv(kCipherPathVariable)) {
        for (CipherPath path : paths)
            if (std::string_view(wanted) == CipherPathName(path)) return path;
    }
    return paths.back();
}

// The kernels in use, held as such.
std::atomic<const CipherKernels*>& Active() {
    static std::atomic<const CipherKernels*> active{&detail::KernelsOf(StartingPath())};
    return active;
}

}  // namespace

std::vector<CipherPath> SupportedCipherPaths() {
    std::vector<CipherPath> paths;
    for (const CipherKernels& kernels : kPaths)
        if (kernels.supported()) paths.push_back(kernels.path);
    return paths;
}

CipherPath ActiveCipherPath() { return Active().load(std::memory_order_relaxed)->path; }

void SetCipherPath(CipherPath path) { Active().store(&detail::KernelsOf(path), std::memory_order_relaxed); }

const char* CipherPathName(CipherPath path) {
    switch (path) {
        case CipherPath::Portable:
            return "bitsliced";
        case CipherPath::AesNi:
            return "AES-NI";
        case CipherPath::Vaes512:
            return "VAES-512";
        case CipherPath::ArmAes:
            return "ARMv8-AES";
    }
    return "?";
}

namespace detail {

const CipherKernels& KernelsOf(CipherPath path) {
    const CipherKernels* kernels = Find(path);
    if (kernels == nullptr || !kernels->supported()) {
        throw std::invalid_argument(std::string("cipher path not supported here: ") + CipherPathName(path));
    }
    return *kernels;
}

}  // namespace detail

}  // namespace velvarin
