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
        default:
            return false;
    }
}

std::atomic<CodecPath>& Active() {
    static std::atomic<CodecPath> active{SupportedCodecPaths().back()};
    return active;
}

}  // namespace

std::vector<CodecPath> SupportedCodecPaths() {
    std::vector<CodecPath> paths;
    for (CodecPath p : {CodecPath::Scalar, CodecPath::Avx2, CodecPath::Avx512Vbmi})
        if (Supported(p)) paths.push_back(p);
    return paths;
}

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
        default:
            return {ScalarEncodeLines, nullptr};
    }
}

}  // namespace detail

}  // namespace velvarin
