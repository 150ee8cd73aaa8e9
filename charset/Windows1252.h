// Windows-1252, the 8-bit code page of Spanish Windows, which stands in for
// the "ANSI" code page that encrypted texts and saved files are written in.
//
// Every byte maps to one character and back: the five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// control characters of the same value, so any byte string survives the
// round trip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "charset/LineEnds.h"
#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin {

// The Unicode character of a Windows-1252 byte.
char32_t Windows1252ToCodePoint(std::uint8_t byte);

// The Windows-1252 byte of a Unicode character, if it has one.
std::optional<std::uint8_t> CodePointToWindows1252(char32_t codePoint);

// The length of the UTF-8 sequence that byte `lead` begins, by its high
// bits: 2, 3 or 4; 1 for any other byte (ASCII, a continuation byte, F8-FF).
constexpr int Utf8SequenceLength(unsigned char lead) {
    return (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
}

// Decodes one UTF-8 sequence at `i`; returns the code point and advances
// `i`, or nothing for a malformed sequence (overlong forms, surrogates and
// values past U+10FFFF included).
std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i);

// The message that names a character Windows-1252 cannot hold: "«ő» (U+0151)".
std::string DescribeCharacter(char32_t codePoint);

// The failure for such a character at `position` (characters counted from 1),
// its message naming it.
EUnrepresentableCharacter UnrepresentableCharacter(char32_t codePoint, std::size_t position);

// UTF-8 text to Windows-1252 bytes. Fails with EInvalidUtf8 or
// EUnrepresentableCharacter (error/Error.h).
std::string Utf8ToWindows1252(std::string_view utf8, LineEnds lineEnds);

// The same into `out`, whose storage is kept from one call to the next: a
// text converted in pieces costs no fresh memory for each piece. On failure
// `out` is left empty.
void Utf8ToWindows1252(std::string_view utf8, LineEnds lineEnds, SecretBytes& out);

// Windows-1252 bytes to UTF-8 text.
std::string Windows1252ToUtf8(std::string_view bytes, LineEnds lineEnds);

// The same with line ends converted, for a text given in pieces, into `out`
// as above: `lineEnds` carries a CR at the end of one piece to the next (its
// Finish gives it back at the end of the text).
void Windows1252ToUtf8(std::string_view piece, CrLfToLf& lineEnds, SecretBytes& out);

// The characters of UTF-8 text: its bytes that do not continue a sequence.
std::size_t Utf8CharacterCount(std::string_view utf8);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace velvarin
