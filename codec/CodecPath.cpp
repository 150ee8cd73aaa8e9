// The choice of codec path and the line functions that follow it.
#include "codec/CodecPath.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "codec/Base64Kernels.h"
#include "platform/CpuFeatures.h"

namespace velvarin {

namespace {

bool Supported(CodecPath path) {
    switch (path) {
        case CodecPath::Scalar:
            return true;
#if VELVARIN_X86_KERNELS
        case CodecPath::Avx2:
            return DetectedCpuFeatures().avx2;
        case CodecPath::Avx512Vbmi:
            return DetectedCpuFeatures().avx512Vbmi;
#endif
#if VELVARIN_ARM64_KERNELS
        case CodecPath::Neon:
            return DetectedCpuFeatures().neon;
#endif
        default:
            return false;
    }
}

std::atomic<CodecPath>& Active() {
    static std::atomic<CodecPath> active{PreferredCodecPath()};
    return active;
}

}  // namespace

std::vector<CodecPath> SupportedCodecPaths() {
    std::vector<CodecPath> paths;
    for (CodecPath p : {CodecPath::Scalar, CodecPath::Avx2, CodecPath::Avx512Vbmi, CodecPath::Neon})
        if (Supported(p)) paths.push_back(p);
    return paths;
}

// The last path the processor has, in the order of SupportedCodecPaths: the
// widest registers. That order is the benchmarks' (bench/, "Base64EncodeTo"
// and "Base64Decoder" on 64 MiB and 1 KiB), not an assumption about width:
// on AMD Zen 4, with the AVX-512 VBMI lines loading and storing in 256-bit
// halves, they encode as fast as AVX2 from memory and decode a few per cent
// faster, and both run about a fifth faster than AVX2 on text in the cache.
// A processor family whose figures differ gets its exception here.
CodecPath PreferredCodecPath() { return SupportedCodecPaths().back(); }

CodecPath ActiveCodecPath() { return Active().load(std::memory_order_relaxed); }

void SetCodecPath(CodecPath path) {
    if (!Supported(path)) throw std::invalid_argument(std::string("codec path not supported here: ") + CodecPathName(path));
    Active().store(path, std::memory_order_relaxed);
}

const char* CodecPathName(CodecPath path) {
    switch (path) {
        case CodecPath::Scalar:
            return "scalar";
        case CodecPath::Avx2:
            return "AVX2";
        case CodecPath::Avx512Vbmi:
            return "AVX-512 VBMI";
        case CodecPath::Neon:
            return "NEON";
    }
    return "?";
}

namespace detail {

CodecKernels ActiveCodecKernels() {
    switch (ActiveCodecPath()) {
#if VELVARIN_X86_KERNELS
        case CodecPath::Avx512Vbmi:
            return {Avx512VbmiEncodeLines, Avx512VbmiDecodeLines};
        case CodecPath::Avx2:
            return {Avx2EncodeLines, Avx2DecodeLines};
#endif
#if VELVARIN_ARM64_KERNELS
        case CodecPath::Neon:
            return {NeonEncodeLines, NeonDecodeLines};
#endif
        default:
            return {ScalarEncodeLines, nullptr};
    }
}

}  // namespace detail

}  // namespace velvarin
