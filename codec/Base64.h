// Base64 text codec (unit base64).
//
// Text form: the standard alphabet with "=" filling, cut into lines of 64
// characters, every line (the last one too) followed by CR LF. The encoder
// and a strict reader of whole lines also serve formats whose lines end in
// LF alone (age's armor).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velvarin {

// A line of the text form: 48 bytes make its 64 characters, then CR LF.
inline constexpr std::size_t kLineBytes = 48;
inline constexpr std::size_t kLineChars = 64;
inline constexpr std::size_t kLineCharsWithEnd = kLineChars + 2;

// What follows each line's characters: CR LF in this codec's own text, LF
// alone in others.
enum class LineEnd { CrLf, Lf };

// The alphabet: the character of each value, 0 to 63.
inline constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

namespace detail {
constexpr std::array<std::int8_t, 256> MakeBase64Values() {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 64; ++i) values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}
inline constexpr std::array<std::int8_t, 256> kBase64Values = MakeBase64Values();
}  // namespace detail

// The value of an alphabet character, 0 to 63; -1 for any other byte.
inline int Base64Value(char c) { return detail::kBase64Values[static_cast<unsigned char>(c)]; }

// Number of characters, line ends included, that `byteCount` bytes encode to.
std::size_t Base64EncodedSize(std::size_t byteCount, LineEnd lineEnd = LineEnd::CrLf);

// The Base64 text of `count` bytes at `data`. 0 bytes give the empty text.
std::string Base64Encode(const std::uint8_t* data, std::size_t count);

// Writes the Base64 text of `count` bytes at `data` to `out`, which has room
// for Base64EncodedSize(count) characters, and returns the position after it.
// A count that is a multiple of 48 gives whole lines, so a long run of bytes
// can be encoded piece by piece: pieces of 48k bytes, then the rest. With
// LineEnd::Lf every line ends in LF, one character fewer a line.
char* Base64EncodeTo(const std::uint8_t* data, std::size_t count, char* out, LineEnd lineEnd = LineEnd::CrLf);

// Decodes the strict lines of a format that allows nothing else in them: from
// `text`, runs of exactly 64 alphabet characters each followed by LF or CR
// LF, at most `maxLines` of them, 48 bytes each to `out` (room for all
// `maxLines`). Stops before the first line that is anything else (shorter,
// longer, with "=" or white space in it) or whose line end `text` does not
// hold yet, and leaves that line to the caller's own rules. Moves `text` past
// what it decoded and returns the number of lines; the room past them may be
// overwritten.
std::size_t Base64DecodeStrictLines(const char*& text, const char* end, std::uint8_t* out, std::size_t maxLines);

// The most bytes a text of `textSize` characters can decode to.
inline std::size_t Base64DecodedSizeBound(std::size_t textSize) { return textSize / 4 * 3; }

// Decodes a text, whole or arriving piece by piece, into buffers the caller
// owns; the pieces may be cut anywhere. Each piece must outlive its use.
//
// Accepted: the alphabet, with white space (space, tab, CR, LF) anywhere, and
// the "=" fill exactly as the encoder writes it at the end. Rejected: any
// other character, "=" anywhere else, a missing or surplus "=", a group of one
// character, and fill bits that are not zero; so every accepted text is the
// encoder's text with its white space changed.
//
//     Base64Decoder decoder;
//     for each piece:
//         decoder.Feed(piece);
//         while (std::size_t n = decoder.Next(buffer, size)) use(buffer, n);
//     use(buffer, decoder.Finish(buffer));
//     if (!decoder.Accepted()) ...  // not Base64: the bytes given are void
class Base64Decoder {
public:
    Base64Decoder() = default;
    explicit Base64Decoder(std::string_view text) { Feed(text); }

    // The next piece of the text; the piece before must be used up.
    void Feed(std::string_view piece);

    // Decodes on into `out`, at most `room` bytes (room >= 3), and returns how
    // many it gave; 0 once the piece is used up or the text is rejected. The
    // rest of the room may be overwritten.
    std::size_t Next(std::uint8_t* out, std::size_t room);

    // After the last piece: checks how the text ends and writes the last
    // group's 0 to 2 bytes to `out`. Returns their number.
    std::size_t Finish(std::uint8_t* out);

    bool Rejected() const { return state_ == State::Rejected; }
    // Whether the text so far ends between two groups of four characters,
    // with no "=" seen: where a decoder for the rest of the text can take
    // over.
    bool BetweenGroups() const { return state_ == State::Running && pending_ == 0 && fill_ == 0; }
    // Whether the text was Base64; false until Finish.
    bool Accepted() const { return state_ == State::Accepted; }

private:
    enum class State { Running, Accepted, Rejected };

    const char* next_ = nullptr;
    const char* end_ = nullptr;
    std::uint32_t acc_ = 0;      // bits of the current group
    int pending_ = 0;            // characters of the current group
    int fill_ = 0;               // "=" seen so far
    std::size_t scalarRun_ = 0;  // characters to take one by one before trying whole lines again
    State state_ = State::Running;
};

}  // namespace velvarin
