// The failures the program reports to its user: `Error`, the base of them
// all, and one class for each failure of the core. what() is the text the
// user reads, as it stands; an error also carries the hint that says what to
// try, and its kind, by which a program chooses its own words and the field
// it sends its user back to. Whoever throws one of them includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace velvarin {

// What a failure is about, where a program words it or answers it in a way
// of its own; Other for every failure whose message says all.
enum class ErrorKind {
    Other,
    // A text of Velvarin's own format that failed a check after deciphering
    // (a wrong key, or damage): what deciphered may still be had on request.
    FailedCheck,
    // age: the key opens nothing in the text.
    WrongKey,
    // age: the text was altered or cut short, or its armor is not the strict
    // form; to its reader, all of them damage.
    DamagedText,
    // age: a sound text this program does not open (made for other kinds of
    // recipient, or asking too much work).
    RefusedText,
};

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::string hint = {}, ErrorKind kind = ErrorKind::Other)
        : std::runtime_error(message), hint_(std::move(hint)), kind_(kind) {}

    // What to try, a clause in lower case; empty where nothing helps.
    const std::string& Hint() const { return hint_; }
    ErrorKind Kind() const { return kind_; }

private:
    std::string hint_;
    ErrorKind kind_;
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

// The text is not Base64; what the user reads is the stream's read error.
// The character at fault is found by FindBase64Fault (codec/Base64Fault.h).
class ENotBase64 : public EReadError {};

// The text decodes to fewer bytes than the length header takes.
class ETooShortForHeader : public EReadError {
public:
    explicit ETooShortForHeader(std::size_t bytes) : bytes(bytes) {}
    std::size_t bytes;  // what it decodes to: 0 to 3
};

// A check of the encrypted text that failed. A genuine text has whole blocks
// behind its length header L, as many as L needs (0 <= body - L < 16, or no
// body at all for L < 0), and zero bytes behind the text in its last block.
struct TextFault {
    enum class Kind {
        NonZeroFill,        // the last block's fill is not zero: a wrong key, or damage
        PartialBlock,       // the body is not a whole number of blocks
        LengthPastBody,     // L is more than the body holds
        LengthShortOfBody,  // whole blocks behind the last one L needs
        NegativeLength,     // L < 0 with blocks behind it
    };
    Kind kind;
    std::int64_t length;  // the length header
    std::uint64_t body;   // the bytes behind it
    bool operator==(const TextFault&) const = default;
};

// The base of the two failed checks, with the check that failed: what was
// deciphered may still be shown or written, at the user's request.
class ETextCheckFailed : public Error {
public:
    ETextCheckFailed(const std::string& message, std::string hint, const TextFault& fault)
        : Error(message, std::move(hint), ErrorKind::FailedCheck), fault(fault) {}
    TextFault fault;
};

// The zero fill after the text in its last block is not zero: the key is not
// the one the text was encrypted with, or the text is damaged.
class EWrongKey : public ETextCheckFailed {
public:
    explicit EWrongKey(const TextFault& fault);
};

// The blocks behind the length header are not those of a genuine text: it
// was cut short, joined to another, or otherwise damaged.
class EDamagedText : public ETextCheckFailed {
public:
    explicit EDamagedText(const TextFault& fault);
};

// The message of the failure that tells of `fault`.
std::string DescribeTextFault(const TextFault& fault);

// Throws the failure that tells of `fault`.
[[noreturn]] void ThrowTextFault(const TextFault& fault);

// --- The 8-bit code page ---

// A character that Windows-1252 cannot hold. `position` counts characters
// from 1 in the text that was being converted; `described` is the character
// as the message names it (UnrepresentableCharacter in charset/Windows1252.h
// makes the whole failure).
class EUnrepresentableCharacter : public Error {
public:
    EUnrepresentableCharacter(char32_t codePoint, std::size_t position, const std::string& described);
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
