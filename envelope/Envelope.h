// The encrypted text format and the two text operations.
//
// Encrypted bytes: a 4-byte length header (the plain text's length L as a
// signed 32-bit integer, least significant byte first, in the clear), then
// ceil(L / 16) AES-256 blocks of the text, each enciphered on its own, the
// last one filled up with zero bytes. The encrypted text is those bytes in
// the Base64 text form (64-character lines, each followed by CR LF).
//
// Texts are 8-bit strings (Windows-1252 where they hold characters).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stream/Streams.h"

namespace velvarin {

// The longest plain text the length header can describe.
inline constexpr std::int64_t kMaxPlainTextLength = 0x7FFFFFFF;

// A plain text longer than the length header can describe.
class ETextTooLong : public Error {
public:
    ETextTooLong();
};

// A length header larger than the data deciphered behind it: the encrypted
// text was cut short or damaged.
class EDamagedText : public Error {
public:
    EDamagedText(std::int64_t declared, std::int64_t available);
};

// The plain text and the key (its first 32 bytes count) to the encrypted text.
std::string CifrarCadena(std::string text, std::string key);

// An encrypted text and the key back to the plain text. A text that is not
// Base64 or gives fewer than 4 bytes fails with EReadError; a negative length
// header gives the empty text.
std::string DescifrarCadena(std::string text, std::string key);

// The same two operations, with the same texts and the same errors, writing
// into `result` and reusing its storage: a caller that works through many
// texts keeps one result string and spares the cost of fresh memory. `text`
// may lie inside `result`. On failure `result` is left empty (and what was
// deciphered into it is wiped first).
void CifrarCadena(std::string_view text, std::string_view key, std::string& result);
void DescifrarCadena(std::string_view text, std::string_view key, std::string& result);

// Called (when set) with the key buffer and the round keys of each text
// operation just after they were wiped, so that tests can see the wipe.
using KeyWipeObserver = void (*)(const void* keyBuffer, std::size_t keySize, const void* roundKeys,
                                 std::size_t roundKeysSize);
void SetKeyWipeObserver(KeyWipeObserver observer);

}  // namespace velvarin
