#include "platform/CpuFeatures.h"

#include <cstdint>

#if defined(__x86_64__) || defined(_M_X64)
#define VELVARIN_X86_64 1
#if defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#elif defined(__aarch64__) || defined(_M_ARM64)
#define VELVARIN_ARM64 1
#if defined(__linux__)
#include <sys/auxv.h>
#elif defined(_WIN32)
#include <windows.h>
#endif
#endif

namespace velvarin {

namespace {

#if VELVARIN_X86_64

struct Registers {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

Registers Cpuid(std::uint32_t leaf, std::uint32_t subleaf) {
    Registers r;
#if defined(_MSC_VER) && !defined(__clang__)
    int regs[4];
    __cpuidex(regs, static_cast<int>(leaf), static_cast<int>(subleaf));
    r = {static_cast<std::uint32_t>(regs[0]), static_cast<std::uint32_t>(regs[1]), static_cast<std::uint32_t>(regs[2]),
         static_cast<std::uint32_t>(regs[3])};
#else
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
    return r;
}

// XCR0: which register states the operating system saves on a task switch.
std::uint64_t ReadXcr0() {
#if defined(_MSC_VER) && !defined(__clang__)
    return _xgetbv(0);
#else
    std::uint32_t lo = 0, hi = 0;
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (std::uint64_t{hi} << 32) | lo;
#endif
}

constexpr bool Bit(std::uint32_t value, int bit) { return ((value >> bit) & 1) != 0; }

CpuFeatures Detect() {
    CpuFeatures f;
    const std::uint32_t maxLeaf = Cpuid(0, 0).eax;
    if (maxLeaf < 1) return f;
    const Registers leaf1 = Cpuid(1, 0);
    const bool ssse3 = Bit(leaf1.ecx, 9);
    const bool aes = Bit(leaf1.ecx, 25);
    const bool osxsave = Bit(leaf1.ecx, 27);
    const bool avx = Bit(leaf1.ecx, 28);
    f.aesNi = aes && ssse3;  // SSE registers are always saved on x86-64

    if (!osxsave || maxLeaf < 7) return f;
    const std::uint64_t xcr0 = ReadXcr0();
    const bool ymmSaved = (xcr0 & 0x6) == 0x6;      // XMM and upper YMM
    const bool zmmSaved = (xcr0 & 0xE6) == 0xE6;    // and opmask, upper ZMM0-15, ZMM16-31
    const Registers leaf7 = Cpuid(7, 0);
    const bool avx2 = Bit(leaf7.ebx, 5);
    const bool avx512f = Bit(leaf7.ebx, 16);
    const bool avx512bw = Bit(leaf7.ebx, 30);
    const bool avx512vbmi = Bit(leaf7.ecx, 1);
    const bool vaes = Bit(leaf7.ecx, 9);

    f.avx2 = avx && avx2 && ymmSaved;
    f.vaes512 = f.aesNi && avx512f && vaes && zmmSaved;
    f.avx512Vbmi = avx512f && avx512bw && avx512vbmi && zmmSaved;
    return f;
}

#elif VELVARIN_ARM64

CpuFeatures Detect() {
    CpuFeatures f;
#if defined(__linux__)
    // The bits of the kernel's AT_HWCAP word (asm/hwcap.h), spelled out so
    // that no kernel header is needed.
    constexpr unsigned long kHwcapAsimd = 1ul << 1;
    constexpr unsigned long kHwcapAes = 1ul << 3;
    const unsigned long hwcap = getauxval(AT_HWCAP);
    f.neon = (hwcap & kHwcapAsimd) != 0;
    f.armAes = (hwcap & kHwcapAes) != 0;
#elif defined(__APPLE__)
    // Every ARM64 processor Apple ships has both.
    f.neon = true;
    f.armAes = true;
#elif defined(_WIN32)
    f.neon = true;  // required of every ARM64 Windows machine
    f.armAes = IsProcessorFeaturePresent(PF_ARM_V8_CRYPTO_INSTRUCTIONS_AVAILABLE) != 0;
#else
    f.neon = true;  // part of the ARM64 base architecture; AES unknown, so left out
#endif
    return f;
}

#else

CpuFeatures Detect() { return {}; }

#endif

}  // namespace

const CpuFeatures& DetectedCpuFeatures() {
    static const CpuFeatures features = Detect();
    return features;
}

}  // namespace velvarin
