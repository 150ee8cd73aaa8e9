/*
 * Turns a key into how long it would hold out. The part of the key that the format uses is cut by
 * characters, and zxcvbn gives its bits. A generated passphrase's form can lower those bits. The
 * attacker model's guess rate turns the bits into expected seconds, and fixed floors turn the
 * seconds into a verdict. EstimateStrength chains these steps, and BelowWarningTime compares the
 * result with the warning time.
 */
#include "keys/Strength.h"

#include <algorithm>
#include <cmath>

#include "charset/Windows1252.h"
#include "keys/AttackerModel.h"
#include "keys/Passphrase.h"
#include "keys/Zxcvbn.h"

namespace velvarin::keys {

namespace {

// The least expected time of each verdict above "muy débil", in order.
constexpr double kVerdictFloors[] = {
    kSecondsPerDay,                   // débil
    kWarningYears * kSecondsPerYear,  // aceptable
    1e4 * kSecondsPerYear,            // fuerte
    1e6 * kSecondsPerYear,            // muy fuerte
};

// The first `characters` characters of a UTF-8 text, cut between them.
std::string_view FirstCharacters(std::string_view text, std::size_t characters) {
    std::size_t end = 0;
    // Steps by the length each lead byte announces: for "añob" with 2 characters, 'a' takes 1 byte
    // and 'ñ' 2, so end is 3; a sequence cut off at the end overshoots, which min clamps.
    for (std::size_t n = 0; n < characters && end < text.size(); ++n)
        end += static_cast<std::size_t>(Utf8SequenceLength(static_cast<unsigned char>(text[end])));
    return text.substr(0, std::min(end, text.size()));
}

}  // namespace

std::optional<double> GuessBits(std::string_view key, Format format) {
    const std::string_view used =
        FirstCharacters(key, format == Format::Velvarin ? kVelvarinKeyCharacters : kEstimatedCharacters);
    // This is empty without zxcvbn, and then each step after it gives nothing too.
    std::optional<double> bits = detail::ZxcvbnBits(used);
    if (!bits) return std::nullopt;
    // Only lowers the bits, so a key of a generated form that zxcvbn rates higher is held to its
    // form's bits.
    if (const std::optional<double> formBits = GeneratedFormBits(used)) *bits = std::min(*bits, *formBits);
    return bits;
}

double ExpectedSeconds(double bits, Format format, int workFactor) {
    // Half of 2^bits guesses; past the largest double, infinity.
    return std::exp2(bits - 1) / GuessesPerSecond(format, workFactor);
}

Verdict VerdictFor(double seconds) {
    // upper_bound stops at the first floor above seconds, so a time equal to a floor takes that
    // floor's verdict: exactly one day is débil.
    const auto above = std::upper_bound(std::begin(kVerdictFloors), std::end(kVerdictFloors), seconds);
    // The number of floors passed is the verdict's index, so the enum's order must match the
    // floors.
    return static_cast<Verdict>(above - std::begin(kVerdictFloors));
}

std::optional<Strength> EstimateStrength(std::string_view key, Format format, int workFactor) {
    const std::optional<double> bits = GuessBits(key, format);
    if (!bits) return std::nullopt;
    const double seconds = ExpectedSeconds(*bits, format, workFactor);
    return Strength{*bits, seconds, VerdictFor(seconds)};
}

bool BelowWarningTime(std::string_view key, Format format, int workFactor) {
    const std::optional<Strength> strength = EstimateStrength(key, format, workFactor);
    return strength && BelowWarningTime(*strength);
}

// Strictly below, so exactly 100 years does not warn; this is the same point as aceptable's floor.
bool BelowWarningTime(const Strength& strength) { return strength.seconds < kWarningYears * kSecondsPerYear; }

}  // namespace velvarin::keys
