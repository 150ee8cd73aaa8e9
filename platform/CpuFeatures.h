// What the processor and the operating system offer to the fast paths of the
// cipher and the codec. Read once; every field is false off x86-64.
#pragma once

namespace velvarin {

struct CpuFeatures {
    bool aesNi = false;       // AES instructions and SSSE3 on 128-bit registers
    bool avx2 = false;        // AVX2, with the operating system saving 256-bit registers
    bool vaes512 = false;     // AVX-512 F and VAES (and AES-NI), with 512-bit registers saved
    bool avx512Vbmi = false;  // AVX-512 F, BW and VBMI, with 512-bit registers saved
};

// The features found by CPUID, each counted only where XGETBV shows that the
// operating system saves the registers it needs.
const CpuFeatures& DetectedCpuFeatures();

}  // namespace velvarin
