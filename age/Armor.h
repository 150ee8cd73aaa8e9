// The ASCII armor of an age file: the file in Base64 with "=" filling, in
// lines of 64 characters ending in LF, between a begin and an end line.
//
// Reading is strict, so that one file has one armored text: white space is
// allowed only as whole lines before the begin line (at most 1 KiB of it)
// and after the end line (less than 1 KiB); every other line is the begin
// line, a line of Base64 (only the last may be shorter than 64, and none is
// empty), or the end line. A line may end in CR LF instead of LF.
//
// The Base64 is the codec's (codec/Base64.h), whose vector paths write and
// read the whole lines that are nearly all of an armored text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velvarin::age {

inline constexpr std::string_view kArmorBegin = "-----BEGIN AGE ENCRYPTED FILE-----";
inline constexpr std::string_view kArmorEnd = "-----END AGE ENCRYPTED FILE-----";
inline constexpr std::size_t kArmorLineChars = 64;
inline constexpr std::size_t kArmorLineBytes = kArmorLineChars / 4 * 3;

// Turns bytes into the armored text, appended to a string or written to a
// buffer.
class ArmorWriter {
public:
    // Appends the text of `count` more bytes: whole lines, and the begin line
    // first; up to a line's worth of bytes waits for the next call.
    void Write(const std::uint8_t* bytes, std::size_t count, std::string& out);
    // The same written to `out`, which has room for TextSize(count)
    // characters; returns the position after them.
    char* Write(const std::uint8_t* bytes, std::size_t count, char* out);
    std::size_t TextSize(std::size_t count) const;
    // Appends the last line and the end line.
    void Finish(std::string& out);

private:

    bool begun_ = false;
    std::uint8_t line_[kArmorLineBytes] = {};
    std::size_t pending_ = 0;
};

// Turns the armored text, piece by piece, back into bytes. Throws EArmor.
class ArmorReader {
public:
    // Reads on in `text` from `*used`, writing bytes to `out` (room for
    // `room` bytes, at least kArmorLineBytes): a line's bytes, or as many
    // whole lines' as fit. Returns how many; advances `*used` past what it
    // read. 0 once `text` is used up.
    std::size_t Read(std::string_view text, std::size_t* used, std::uint8_t* out, std::size_t room);
    // After the last piece: the text must have ended after its end line.
    void Finish();

private:
    enum class State { Leading, Lines, LastLine, Trailing };

    void CheckLength(std::string_view line) const;
    std::size_t EndLine(std::string_view rawLine, std::uint8_t* out);

    State state_ = State::Leading;
    std::string line_;           // the line read so far, without its LF
    std::size_t leading_ = 0;    // white space before the begin line
    std::size_t trailing_ = 0;   // white space after the end line
};

}  // namespace velvarin::age
