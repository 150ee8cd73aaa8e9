/*
 * Builds the word list into a null-terminated array; SpanishWords leaves the null out.
 */
#include "keys/WordList.h"

namespace velvarin::keys {

namespace {

constexpr const char* kWords[] = {
#include "SpanishWords.inc"
    nullptr,
};

}  // namespace

std::span<const char* const> SpanishWords() { return {kWords, std::size(kWords) - 1}; }

}  // namespace velvarin::keys
