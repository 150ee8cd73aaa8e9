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
// and `lineEnd` at `out`. Returns the position after them.
using EncodeLinesFunction = char* (*)(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out);

// Decodes whole lines from `text`: runs of 64 alphabet characters, at most
// `maxLines` of them, 48 bytes each to `out`. With LineEnd::CrLf (this
// codec's text, white space anywhere) a run may be followed by CR LF, which
// is passed over; with LineEnd::Lf (strict lines) each must be followed by LF
// or CR LF, passed over too. Stops before the first run that holds anything
// else (white space, "=", any other character), that the text cuts short or,
// for strict lines, that lacks its line end, so that the caller's own rules
// take that stretch. Moves `text` past what it decoded and returns the number
// of lines. It may write anywhere in the room of `maxLines` lines: the bytes
// past the lines it returns are left undefined.
using DecodeLinesFunction = std::size_t (*)(const char*& text, const char* end, std::uint8_t* out,
                                            std::size_t maxLines, LineEnd lineEnd);

char* ScalarEncodeLines(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out);
std::size_t ScalarDecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                              LineEnd lineEnd);

// Writes a line's end after its 64 characters at `out`; returns the position
// after it.
inline char* WriteLineEnd(char* out, LineEnd lineEnd) {
    if (lineEnd == LineEnd::CrLf) *out++ = '\r';
    *out++ = '\n';
    return out;
}

// The size of the line end at `p`, before `end`, as `lineEnd` reads it: 0
// where there is none (for strict lines, where the text does not hold it yet
// either).
inline std::size_t LineEndAt(const char* p, const char* end, LineEnd lineEnd) {
    if (end - p >= 2 && p[0] == '\r' && p[1] == '\n') return 2;
    return lineEnd == LineEnd::Lf && p < end && p[0] == '\n' ? 1 : 0;
}

// The loop of every decoder of lines, on its own line step: `decodeLine(p,
// out, last)` decodes the 64 characters at `p` into 48 bytes at `out`, or
// returns false for a line that holds anything else; `last` tells that the
// room has no line after this one, so that the step may not write past its
// 48 bytes. The line end after a line is passed over.
template <class DecodeLine>
std::size_t DecodeWholeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                             LineEnd lineEnd, DecodeLine&& decodeLine) {
    const char* p = text;
    std::size_t lines = 0;
    while (lines < maxLines && static_cast<std::size_t>(end - p) >= kLineChars) {
        const std::size_t lineEndSize = LineEndAt(p + kLineChars, end, lineEnd);
        if (lineEnd == LineEnd::Lf && lineEndSize == 0) break;
        if (!decodeLine(p, out, lines + 1 == maxLines)) break;
        out += kLineBytes;
        p += kLineChars + lineEndSize;
        ++lines;
    }
    text = p;
    return lines;
}

#if VELVARIN_X86_KERNELS
char* Avx2EncodeLines(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out);
std::size_t Avx2DecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                              LineEnd lineEnd);
char* Avx512VbmiEncodeLines(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out);
std::size_t Avx512VbmiDecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                              LineEnd lineEnd);
#endif
#if VELVARIN_ARM64_KERNELS
char* NeonEncodeLines(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out);
std::size_t NeonDecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                              LineEnd lineEnd);
#endif

// A path is its line functions. A new path is its functions in a file of its
// own, declared here, one more row in the table of CodecPath.cpp and one more
// value of CodecPath with its name.
struct CodecKernels {
    CodecPath path;
    bool (*supported)();  // whether this processor runs it
    EncodeLinesFunction encodeLines;
    // Null on the scalar path, where the codec's own text goes through the
    // reference state machine alone (strict lines take ScalarDecodeLines there).
    DecodeLinesFunction decodeLines;
};

// The kernels of the path in use.
const CodecKernels& ActiveCodecKernels();

}  // namespace velvarin::detail
