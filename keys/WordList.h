// The Spanish word list of the age passphrases, built into the program from
// keys/SpanishWords.txt (its rules are written there).
#pragma once

#include <cstddef>
#include <span>

namespace velvarin::keys {

// The least number of words, and the shortest and longest word, the list may
// have.
inline constexpr std::size_t kLeastWords = 2048;
inline constexpr std::size_t kShortestWord = 3;
inline constexpr std::size_t kLongestWord = 9;

// The words in the file's order. A null pointer follows the last one, as
// zxcvbn takes a list of words.
std::span<const char* const> SpanishWords();

}  // namespace velvarin::keys
