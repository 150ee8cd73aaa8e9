// The scalar codec, which is the reference for the other paths, and the
// dispatch to the line functions of the path in use. The fast paths only ever
// take whole lines of plain alphabet characters at group boundaries; every
// other character goes through the scalar state machine below, so what is
// accepted and what is rejected never depends on the path.
#include "codec/Base64.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "codec/Base64Kernels.h"
#include "platform/LargeBuffers.h"

namespace velvarin {

namespace {

enum : std::int8_t { kInvalid = -1, kSpace = -2, kFill = -3 };

struct DecodeTable {
    std::int8_t value[256];
};

constexpr DecodeTable MakeDecodeTable() {
    DecodeTable t{};
    for (int c = 0; c < 256; ++c) t.value[c] = detail::kBase64Values[c];  // -1 is kInvalid
    for (unsigned char c : {' ', '\t', '\r', '\n'}) t.value[c] = kSpace;
    t.value[static_cast<unsigned char>('=')] = kFill;
    return t;
}

constexpr DecodeTable kDecode = MakeDecodeTable();

// Encodes whole groups of 3 bytes; returns the position after them.
char* EncodeGroups(const std::uint8_t* in, std::size_t groups, char* out) {
    for (std::size_t g = 0; g < groups; ++g, in += 3) {
        const std::uint32_t v = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        *out++ = kBase64Alphabet[v >> 18];
        *out++ = kBase64Alphabet[(v >> 12) & 63];
        *out++ = kBase64Alphabet[(v >> 6) & 63];
        *out++ = kBase64Alphabet[v & 63];
    }
    return out;
}

// The last line: 1 to 47 bytes, their fill and the line end.
char* EncodeLastLine(const std::uint8_t* data, std::size_t count, LineEnd lineEnd, char* out) {
    out = EncodeGroups(data, count / 3, out);
    data += count / 3 * 3;
    switch (count % 3) {
        case 1:
            *out++ = kBase64Alphabet[data[0] >> 2];
            *out++ = kBase64Alphabet[(data[0] & 3) << 4];
            *out++ = '=';
            *out++ = '=';
            break;
        case 2:
            *out++ = kBase64Alphabet[data[0] >> 2];
            *out++ = kBase64Alphabet[((data[0] & 3) << 4) | (data[1] >> 4)];
            *out++ = kBase64Alphabet[(data[1] & 15) << 2];
            *out++ = '=';
            break;
    }
    return detail::WriteLineEnd(out, lineEnd);
}

// The 64 characters of a line at `p` to 48 bytes at `out`, when all are in
// the alphabet.
bool DecodeScalarLine(const char* p, std::uint8_t* out) {
    for (std::size_t g = 0; g < kLineChars / 4; ++g, p += 4) {
        const int a = Base64Value(p[0]), b = Base64Value(p[1]), c = Base64Value(p[2]), d = Base64Value(p[3]);
        if ((a | b | c | d) < 0) return false;
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | std::uint32_t(d);
        *out++ = static_cast<std::uint8_t>(v >> 16);
        *out++ = static_cast<std::uint8_t>(v >> 8);
        *out++ = static_cast<std::uint8_t>(v);
    }
    return true;
}

}  // namespace

namespace detail {

char* ScalarEncodeLines(const std::uint8_t* in, std::size_t lines, LineEnd lineEnd, char* out) {
    for (std::size_t i = 0; i < lines; ++i, in += kLineBytes) {
        out = WriteLineEnd(EncodeGroups(in, kLineBytes / 3, out), lineEnd);
    }
    return out;
}

std::size_t ScalarDecodeLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines,
                              LineEnd lineEnd) {
    return DecodeWholeLines(text, end, out, maxLines, lineEnd,
                            [](const char* p, std::uint8_t* line, bool) { return DecodeScalarLine(p, line); });
}

}  // namespace detail

std::size_t Base64EncodedSize(std::size_t byteCount, LineEnd lineEnd) {
    const std::size_t chars = (byteCount + 2) / 3 * 4;
    const std::size_t lines = (chars + kLineChars - 1) / kLineChars;
    return chars + (lineEnd == LineEnd::CrLf ? 2 : 1) * lines;
}

char* Base64EncodeTo(const std::uint8_t* data, std::size_t count, char* out, LineEnd lineEnd) {
    const std::size_t lines = count / kLineBytes;
    out = detail::ActiveCodecKernels().encodeLines(data, lines, lineEnd, out);
    count -= lines * kLineBytes;
    if (count > 0) out = EncodeLastLine(data + lines * kLineBytes, count, lineEnd, out);
    return out;
}

std::size_t Base64DecodeStrictLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines) {
    const detail::DecodeLinesFunction decodeLines = detail::ActiveCodecKernels().decodeLines;
    return (decodeLines != nullptr ? decodeLines : detail::ScalarDecodeLines)(text, end, out, maxLines, LineEnd::Lf);
}

std::string Base64Encode(const std::uint8_t* data, std::size_t count) {
    const std::size_t size = Base64EncodedSize(count);
    std::string text;
    try {
        text.reserve(size);
    } catch (const std::length_error&) {
        throw std::bad_alloc();
    }
    PrepareLargeBuffer(text.data(), text.capacity());
    // Grown a piece at a time, so that each fresh page is written while the
    // piece is still in the cache, rather than zeroed first and written later.
    constexpr std::size_t kPieceBytes = kLineBytes * 1024;
    while (count > 0) {
        const std::size_t piece = std::min(count, kPieceBytes);
        const std::size_t at = text.size();
        text.resize(at + Base64EncodedSize(piece));
        Base64EncodeTo(data, piece, text.data() + at);
        data += piece;
        count -= piece;
    }
    return text;
}

void Base64Decoder::Feed(std::string_view piece) {
    next_ = piece.data();
    end_ = piece.data() + piece.size();
}

std::size_t Base64Decoder::Next(std::uint8_t* out, std::size_t room) {
    if (state_ != State::Running) return 0;
    const detail::DecodeLinesFunction decodeLines = detail::ActiveCodecKernels().decodeLines;
    std::uint8_t* o = out;
    std::uint8_t* const oEnd = out + room;
    for (;;) {
        if (decodeLines != nullptr && pending_ == 0 && fill_ == 0 && scalarRun_ == 0 &&
            static_cast<std::size_t>(end_ - next_) >= kLineChars && static_cast<std::size_t>(oEnd - o) >= kLineBytes) {
            const std::size_t lines =
                decodeLines(next_, end_, o, static_cast<std::size_t>(oEnd - o) / kLineBytes, LineEnd::CrLf);
            o += lines * kLineBytes;
            if (lines == 0) {
                // A stretch the lines function would not take goes the scalar
                // way, up to the next line end (where lines start again) or
                // for a line.
                scalarRun_ = kLineCharsWithEnd;
            } else if (static_cast<std::size_t>(oEnd - o) < kLineBytes) {
                // No room for another whole line: stop where this one ends
                // rather than start the next one the slow way, and so leave
                // the next call at a line's start.
                return static_cast<std::size_t>(o - out);
            }
        }
        if (oEnd - o < 3 || next_ == end_) return static_cast<std::size_t>(o - out);

        const char c = *next_++;
        const std::int8_t v = kDecode.value[static_cast<unsigned char>(c)];
        if (scalarRun_ > 0) scalarRun_ = c == '\n' ? 0 : scalarRun_ - 1;
        if (v >= 0) {
            if (fill_ != 0) {  // data after the fill
                state_ = State::Rejected;
                return 0;
            }
            acc_ = (acc_ << 6) | static_cast<std::uint32_t>(v);
            if (++pending_ == 4) {
                *o++ = static_cast<std::uint8_t>(acc_ >> 16);
                *o++ = static_cast<std::uint8_t>(acc_ >> 8);
                *o++ = static_cast<std::uint8_t>(acc_);
                acc_ = 0;
                pending_ = 0;
            }
        } else if (v == kFill) {
            if (++fill_ > 2) {
                state_ = State::Rejected;
                return 0;
            }
        } else if (v == kInvalid) {
            state_ = State::Rejected;
            return 0;
        }
    }
}

std::size_t Base64Decoder::Finish(std::uint8_t* out) {
    if (state_ != State::Running) return 0;
    // The last group and its fill.
    std::size_t n = 0;
    bool accepted = false;
    switch (pending_) {
        case 0:
            accepted = fill_ == 0;
            break;
        case 2:  // one byte, 4 fill bits
            accepted = fill_ == 2 && (acc_ & 0xF) == 0;
            if (accepted) out[n++] = static_cast<std::uint8_t>(acc_ >> 4);
            break;
        case 3:  // two bytes, 2 fill bits
            accepted = fill_ == 1 && (acc_ & 0x3) == 0;
            if (accepted) {
                out[n++] = static_cast<std::uint8_t>(acc_ >> 10);
                out[n++] = static_cast<std::uint8_t>(acc_ >> 2);
            }
            break;
        default:
            break;
    }
    state_ = accepted ? State::Accepted : State::Rejected;
    return n;
}

}  // namespace velvarin
