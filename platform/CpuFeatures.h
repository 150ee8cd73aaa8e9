// What the processor and the operating system offer to the fast paths of the
// cipher and the codec. Read once; a field is false off its own processor.
#pragma once

namespace velvarin {

struct CpuFeatures {
    // x86-64
    bool aesNi = false;       // AES instructions and SSSE3 on 128-bit registers
    bool avx2 = false;        // AVX2, with the operating system saving 256-bit registers
    bool vaes512 = false;     // AVX-512 F and VAES (and AES-NI), with 512-bit registers saved
    bool avx512Vbmi = false;  // AVX-512 F, BW and VBMI, with 512-bit registers saved
    // ARM64
    bool neon = false;        // Advanced SIMD on 128-bit registers
    bool armAes = false;      // the AES instructions of the ARMv8 Cryptography Extensions
};

// On x86-64, the features found by CPUID, each counted only where XGETBV shows
// that the operating system saves the registers it needs. On ARM64, what the
// kernel reports (getauxval(AT_HWCAP) on Linux).
const CpuFeatures& DetectedCpuFeatures();

}  // namespace velvarin
