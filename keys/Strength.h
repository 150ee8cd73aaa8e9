// How long a key would hold out. zxcvbn (zxcvbn-c) estimates how many
// guesses an attacker needs, most likely keys first; that count becomes the
// expected time to find the key under the attacker model of
// keys/AttackerModel.h, and the time a verdict.
//
// What zxcvbn is given: Velvarin's format uses a key's first 32 characters
// (kVelvarinKeyCharacters), so only they are estimated; for age, the first
// 256 (kEstimatedCharacters), which bounds the time a key of thousands of
// characters takes (a few milliseconds). zxcvbn-c itself weighs only a
// key's first 100 characters in full and gives the rest a small share, so
// the cut loses little. The Spanish word list is zxcvbn's user
// dictionary, so that its words count as words; and a key of the form of a
// generated passphrase gets no more than that form's bits
// (GeneratedFormBits), since the generator is no secret.
//
// The verdicts, on the expected time:
//   muy débil    under a day
//   débil        under 100 years (velvarin-cli's "cifrar" warns below it)
//   aceptable    under 10,000 years
//   fuerte       under a million years
//   muy fuerte   a million years or more
//
// The Windows build has no zxcvbn (Debian builds none for it): there
// StrengthAvailable() is false and the estimate gives nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "keys/Format.h"

namespace velvarin::keys {

inline constexpr std::size_t kEstimatedCharacters = 256;

inline constexpr double kSecondsPerDay = 24 * 60 * 60;
inline constexpr double kSecondsPerYear = 365.25 * kSecondsPerDay;
// Below it, velvarin-cli's "cifrar" warns.
inline constexpr double kWarningYears = 100;

enum class Verdict { VeryWeak, Weak, Acceptable, Strong, VeryStrong };

struct Strength {
    double bits;     // the base-2 logarithm of the guesses the key needs
    double seconds;  // the expected time to find it
    Verdict verdict;
};

// Whether this build estimates strength at all.
constexpr bool StrengthAvailable() {
#ifdef VELVARIN_HAVE_STRENGTH
    return true;
#else
    return false;
#endif
}

// The bits of a key (UTF-8) as the format uses it; nothing without zxcvbn.
std::optional<double> GuessBits(std::string_view key, Format format);

// The expected time to find a key of `bits` under the attacker model.
// `workFactor` is the scrypt work factor the age text is written with
// (age::kWorkFactor); Velvarin's format ignores it.
double ExpectedSeconds(double bits, Format format, int workFactor);

Verdict VerdictFor(double seconds);

// All three for a key; nothing without zxcvbn. An empty key is "muy débil".
std::optional<Strength> EstimateStrength(std::string_view key, Format format, int workFactor);

// Whether the key is expected to fall in under 100 years; false when the
// build has no estimate.
bool BelowWarningTime(std::string_view key, Format format, int workFactor);
bool BelowWarningTime(const Strength& strength);

}  // namespace velvarin::keys
