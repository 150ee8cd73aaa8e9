// The text operations spelled out from their parts: the length header, the
// block cipher over whole blocks and the Base64 codec, one step after the
// other. The targets hold the text operations to them, so that a fault the
// operations' own ways share (whole and piece by piece) still shows.
#pragma once

#include <string>
#include <string_view>

#include "cipher/AES.h"
#include "error/Error.h"

namespace velvarin::fuzz {

// What a text operation gave: its result, or its error's message.
struct Outcome {
    std::string result;
    std::string error;
    bool operator==(const Outcome&) const = default;
};

// The key buffer of a key text as the text operations use it: its first 32
// bytes, zero bytes after a shorter one; and its round keys.
TKey256 KeyBufferOf(std::string_view key);
TRoundKeys RoundKeysOf(std::string_view key);

// `bytes` through the table-driven reference cipher, a block at a time, a
// last partial block filled up with zero bytes.
std::string ReferenceBlocks(std::string_view bytes, std::string_view key, bool encrypt);

std::string ReferenceEncrypt(std::string_view text, std::string_view key);

// A genuine text has whole blocks behind its length header, as many as the
// length needs (none for a negative length), and zero bytes behind the text
// in its last block; any other is refused, as the text operations have it.
Outcome ReferenceDecrypt(std::string_view text, std::string_view key);

// What recovering gives: every block deciphered (a last partial one filled
// up with zeros), cut to the length where the length fits the blocks; and
// the message of the check that failed, in `error`, beside the result.
Outcome ReferenceRecover(std::string_view text, std::string_view key);

// Runs an operation that returns a text, catching the program's errors.
template <typename Operation>
Outcome Run(Operation operation) {
    Outcome outcome;
    try {
        outcome.result = operation();
    } catch (const Error& e) {
        outcome.error = e.what();
    }
    return outcome;
}

}  // namespace velvarin::fuzz
