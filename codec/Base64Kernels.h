// Inside the codec: what a codec path is made of, its line functions. Not for
// the program's use; the tests call them to prove the paths equal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/Base64.h"
#include "codec/CodecPath.h"

namespace velvarin::detail {

using velvarin::kLineBytes;
using velvarin::kLineChars;
using velvarin::kLineCharsWithEnd;

// Encodes `lines` whole lines: each 48 bytes from `in` become 64 characters
// and CR LF at `out`. Returns the position after them.
using EncodeLinesFunction = char* (*)(const std::uint8_t* in, std::size_t lines, char* out);

// Decodes whole lines from `text`: runs of 64 alphabet characters, each
// perhaps followed by CR LF, at most `maxLines` of them, 48 bytes each to
// `out`. Stops before the first run that holds anything else (white space,
// "=", any other character) or that the text cuts short, so that the scalar
// decoder takes that stretch. Moves `text` past what it decoded and returns
// the number of lines. It may write anywhere in the room of `maxLines` lines:
// the bytes past the lines it returns are left undefined.
using DecodeLinesFunction = std::size_t (*)(const char*& text, const char* end, std::uint8_t* out,
                                            std::size_t maxLines);

char* ScalarEncodeLines(const std::uint8_t* in, std::size_t lines, char* out);

// The loop of every vector decoder, on its own line step: `decodeLine(p, out,
// last)` decodes the 64 characters at `p` into 48 bytes at `out`, or returns
// false for a line that holds anything else; `last` tells that the room has
// no line after this one, so that the step may not write past its 48 bytes.
// A CR LF after a line is passed over.
template <class DecodeLine>
std::size_t DecodeWholeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                             DecodeLine&& decodeLine) {
    const char* p = text;
    std::size_t lines = 0;
    while (lines < maxLines && static_cast<std::size_t>(end - p) >= kLineChars) {
        if (!decodeLine(p, out, lines + 1 == maxLines)) break;
        out += kLineBytes;
        p += kLineChars;
        ++lines;
        if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') p += 2;
    }
    text = p;
    return lines;
}

#if VELVARIN_X86_KERNELS
char* Avx2EncodeLines(const std::uint8_t* in, std::size_t lines, char* out);
std::size_t Avx2DecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines);
char* Avx512VbmiEncodeLines(const std::uint8_t* in, std::size_t lines, char* out);
std::size_t Avx512VbmiDecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines);
#endif
#if VELVARIN_ARM64_KERNELS
char* NeonEncodeLines(const std::uint8_t* in, std::size_t lines, char* out);
std::size_t NeonDecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines);
#endif

// A path is its line functions. A new path is its functions in a file of its
// own, declared here, one more row in the table of CodecPath.cpp and one more
// value of CodecPath with its name.
struct CodecKernels {
    CodecPath path;
    bool (*supported)();  // whether this processor runs it
    EncodeLinesFunction encodeLines;
    DecodeLinesFunction decodeLines;  // null on the scalar path, whose decoder takes every character
};

// The kernels of the path in use.
const CodecKernels& ActiveCodecKernels();

}  // namespace velvarin::detail
