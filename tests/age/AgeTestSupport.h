// Helpers of the age tests: a run of a Decryptor over a text in pieces, what
// came of it, and the test kit's vector files.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "age/Age.h"

namespace velvarin::test {

// What became of a decryption, in the test kit's words.
enum class Outcome { Success, NoMatch, HmacFailure, HeaderFailure, PayloadFailure, ArmorFailure };

Outcome OutcomeNamed(std::string_view expect);
std::string NameOf(Outcome outcome);

struct DecryptRun {
    Outcome outcome = Outcome::Success;
    std::string released;  // the plain text Next gave out, also before a failure
    std::string message;   // the failure's what(), or empty
};

// Feeds `text` to `decryptor` in pieces of `pieceSize` bytes (0: whole), and
// takes its output in rooms of `room` bytes, to the end or the first failure.
DecryptRun RunDecryptor(age::Decryptor& decryptor, std::string_view text, std::size_t pieceSize = 0,
                        std::size_t room = 1 << 16);

// The same for an Encryptor; gives the whole age text.
std::string RunEncryptor(age::Encryptor& encryptor, std::string_view plain, std::size_t pieceSize = 0,
                         std::size_t room = 1 << 16);

std::string Sha256Hex(std::string_view bytes);

// One vector of the age test kit: its `key: value` lines and its file.
struct AgeVector {
    std::string name;
    std::multimap<std::string, std::string> fields;
    std::string file;  // decompressed where it was compressed

    const std::string* Field(const std::string& key) const;
};

// Every vector of tests/vectors/age, sorted by name.
const std::vector<AgeVector>& AgeVectors();

}  // namespace velvarin::test
