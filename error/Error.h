// The failures the program reports to its user: `Error`, the base of them
// all, and one kind for each failure of the core. what() is the text the
// user reads, as it stands. Whoever throws one of them includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velvarin {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- Streams and files ---

// An exact read that could not read the whole count.
class EReadError : public Error {
public:
    EReadError() : Error("Stream read error") {}
};

// An exact write that could not write the whole count.
class EWriteError : public Error {
public:
    EWriteError() : Error("Stream write error") {}
};

// A file that could not be created; the message names the path.
class EFCreateError : public Error {
public:
    explicit EFCreateError(const std::string& path) : Error("Cannot create file " + path) {}
};

// A memory stream that could not grow.
class EOutOfMemory : public Error {
public:
    EOutOfMemory() : Error("Out of memory while expanding memory stream") {}
};

// The message for any other failed allocation (std::bad_alloc).
inline constexpr const char* kOutOfMemoryMessage = "Fuera de memoria";

// --- The encrypted text ---

// A plain text longer than the length header can describe (`most` bytes).
class ETextTooLong : public Error {
public:
    explicit ETextTooLong(std::int64_t most);
};

// A length header larger than the data deciphered behind it: the encrypted
// text was cut short or damaged.
class EDamagedText : public Error {
public:
    EDamagedText(std::int64_t declared, std::int64_t available);
};

// --- The 8-bit code page ---

// A character that Windows-1252 cannot hold. `position` counts characters
// from 1 in the text that was being converted.
class EUnrepresentableCharacter : public Error {
public:
    EUnrepresentableCharacter(char32_t codePoint, std::size_t position);
    char32_t codePoint;
    std::size_t position;
};

// Bytes that are not UTF-8.
class EInvalidUtf8 : public Error {
public:
    explicit EInvalidUtf8(std::size_t bytePosition);
    std::size_t bytePosition;  // counts bytes from 1
};

}  // namespace velvarin
