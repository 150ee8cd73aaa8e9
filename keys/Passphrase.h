// New passphrases, drawn from the system's random source (keys/Random.h),
// one kind for each format:
//
//   Velvarin's format: 24 characters from an alphabet of 56 that leaves out
//   the look-alikes 0 O o 1 I l, in 6 groups of 4 joined by "-" for reading
//   aloud ("7Kq4-Xm9p-2bzT-eR8w-Hn3c-vF6j"): 29 characters, within the 32 the
//   format uses, and 24 log2(56) = 139 bits.
//
//   age: words of the Spanish word list (keys/WordList.h) joined by "-"
//   ("casa-perro-verde-..."), as many as give at least 80 bits: 8 from a
//   list of 2,048 to 2,756 words.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "keys/Format.h"
#include "platform/Secret.h"

namespace velvarin::keys {

inline constexpr std::string_view kVelvarinAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz";
inline constexpr std::size_t kVelvarinGroups = 6;
inline constexpr std::size_t kVelvarinGroupLength = 4;
inline constexpr char kPassphraseSeparator = '-';
inline constexpr double kAgeLeastBits = 80;

// The words of an age passphrase.
std::size_t AgePassphraseWords();

// The bits of a passphrase of the format: the base-2 logarithm of how many
// different passphrases the generator can give.
double PassphraseBits(Format format);

// A new passphrase for the format, in the secret holder.
SecretBytes GeneratePassphrase(Format format);

// When `key` has the form of a generated passphrase (groups of 4 characters
// of the alphabet, or words of the list, joined by "-"), the bits of that
// form: an attacker who knows the generator needs no more guesses. Nothing
// for any other key; the fewer bits for a key of both forms.
std::optional<double> GeneratedFormBits(std::string_view key);

}  // namespace velvarin::keys
