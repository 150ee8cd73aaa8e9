// The table of codec paths and the choice of the one in use.
#include "codec/CodecPath.h"

#include <atomic>
#include <stdexcept>
#include <string>

#include "codec/Base64Kernels.h"
#include "platform/CpuFeatures.h"

namespace velvarin {

namespace {

using detail::CodecKernels;

bool Always() { return true; }
#if VELVARIN_X86_KERNELS
bool HasAvx2() { return DetectedCpuFeatures().avx2; }
bool HasAvx512Vbmi() { return DetectedCpuFeatures().avx512Vbmi; }
#endif
#if VELVARIN_ARM64_KERNELS
bool HasNeon() { return DetectedCpuFeatures().neon; }
#endif

// Every path this build has, slowest first.
const CodecKernels kPaths[] = {
    {CodecPath::Scalar, Always, detail::ScalarEncodeLines, nullptr},
#if VELVARIN_X86_KERNELS
    {CodecPath::Avx2, HasAvx2, detail::Avx2EncodeLines, detail::Avx2DecodeLines},
    {CodecPath::Avx512Vbmi, HasAvx512Vbmi, detail::Avx512VbmiEncodeLines, detail::Avx512VbmiDecodeLines},
#endif
#if VELVARIN_ARM64_KERNELS
    {CodecPath::Neon, HasNeon, detail::NeonEncodeLines, detail::NeonDecodeLines},
#endif
};

const CodecKernels* Find(CodecPath path) {
    for (const CodecKernels& kernels : kPaths)
        if (kernels.path == path) return &kernels;
    return nullptr;
}

// The kernels of `path`; throws std::invalid_argument when the processor
// cannot run it.
const CodecKernels& KernelsOf(CodecPath path) {
    const CodecKernels* kernels = Find(path);
    if (kernels == nullptr || !kernels->supported()) {
        throw std::invalid_argument(std::string("codec path not supported here: ") + CodecPathName(path));
    }
    return *kernels;
}

// The kernels in use, held as such, so that each call of the codec takes
// them with one load.
std::atomic<const CodecKernels*>& Active() {
    static std::atomic<const CodecKernels*> active{&KernelsOf(PreferredCodecPath())};
    return active;
}

}  // namespace

std::vector<CodecPath> SupportedCodecPaths() {
    std::vector<CodecPath> paths;
    for (const CodecKernels& kernels : kPaths)
        if (kernels.supported()) paths.push_back(kernels.path);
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

CodecPath ActiveCodecPath() { return Active().load(std::memory_order_relaxed)->path; }

void SetCodecPath(CodecPath path) { Active().store(&KernelsOf(path), std::memory_order_relaxed); }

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

const CodecKernels& ActiveCodecKernels() { return *Active().load(std::memory_order_relaxed); }

}  // namespace detail

}  // namespace velvarin
