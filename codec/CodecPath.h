// Which implementation of the Base64 codec runs.
//
// Every path writes the same text and accepts and rejects exactly the same
// texts; they differ only in speed. The path that PreferredCodecPath names is
// chosen once, at start-up. Tests and benchmarks may force another one.
#pragma once

#include <vector>

namespace velvarin {

enum class CodecPath {
    Scalar,      // one character at a time: the reference, on every processor
    Avx2,        // 256-bit registers, half a line a step
    Avx512Vbmi,  // 512-bit registers with byte permutes, a whole line a step
    Neon,        // ARM64's 128-bit registers with structure loads, a whole line a step
};

// The paths this processor can run, slowest first; Scalar is always there.
std::vector<CodecPath> SupportedCodecPaths();

// The path the program starts on: the one the benchmarks show fastest on
// this processor. The rule, and the measures it rests on, are in one place:
// this function.
CodecPath PreferredCodecPath();

// The path Base64Encode, Base64Decode and Base64Decoder use now.
CodecPath ActiveCodecPath();

// Makes `path` the one in use, for this process and every thread. Throws
// std::invalid_argument when the processor cannot run it.
void SetCodecPath(CodecPath path);

// A short name for people: "scalar", "AVX2", "AVX-512 VBMI", "NEON".
const char* CodecPathName(CodecPath path);

}  // namespace velvarin
