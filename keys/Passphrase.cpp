/*
 * Generates a new passphrase for each format from independent uniform draws, measures how many
 * bits the generator gives it, and recognises keys that have a generated passphrase's form.
 * Velvarin's form is groups of alphabet characters; age's form is list words, as many as reach
 * kAgeLeastBits; both join their parts with the separator. Compile-time checks keep Velvarin's
 * form within the key's characters and at 128 bits or more. GeneratedFormBits splits a key at each
 * separator through CountParts and keeps the cheaper of the two forms.
 */
#include "keys/Passphrase.h"

#include <algorithm>
#include <cmath>

#include "keys/Random.h"
#include "keys/WordList.h"

namespace velvarin::keys {

namespace {

// With 6 groups of 4 this is 24; the 5 separators come on top, which the assertion below adds as
// kVelvarinGroups - 1.
constexpr std::size_t kVelvarinCharacters = kVelvarinGroups * kVelvarinGroupLength;
static_assert(kVelvarinCharacters + kVelvarinGroups - 1 <= kVelvarinKeyCharacters,
              "a passphrase of Velvarin's format must fit in the key's characters");

// Whether the passphrases number at least 2^bits: their count halved `bits`
// times is still at least 1.
constexpr bool VelvarinHasBits(int bits) {
    // Works in a double at compile time: 56 multiplied 24 times is about 2^139.4, well within
    // range, and 128 halvings still leave it above 1, so a smaller alphabet or group would fail
    // the build.
    double count = 1;
    for (std::size_t i = 0; i < kVelvarinCharacters; ++i) count *= static_cast<double>(kVelvarinAlphabet.size());
    for (int i = 0; i < bits; ++i) count /= 2;
    return count >= 1;
}
static_assert(VelvarinHasBits(128), "a passphrase of Velvarin's format must have at least 128 bits");

bool InAlphabet(char c) { return kVelvarinAlphabet.find(c) != std::string_view::npos; }

bool InWordList(std::string_view word) {
    // A linear search of the whole list for each part, compared byte for byte.
    const auto words = SpanishWords();
    return std::any_of(words.begin(), words.end(), [word](const char* w) { return word == w; });
}

// Splits `key` at each separator and holds every part to `fits`; returns
// the number of parts, or 0 when one fails (an empty part included).
template <typename Fits>
std::size_t CountParts(std::string_view key, Fits fits) {
    std::size_t parts = 0;
    while (true) {
        // find gives npos when no separator is left, and min turns that into the key's end, so the
        // last part runs to the end.
        const std::size_t end = std::min(key.find(kPassphraseSeparator), key.size());
        // For "casa-perro" the first pass takes "casa" (end 4) and drops 5 bytes; the second takes
        // "perro" with end equal to the size and returns 2.
        if (!fits(key.substr(0, end))) return 0;
        ++parts;
        if (end == key.size()) return parts;
        key.remove_prefix(end + 1);
    }
}

void Append(SecretBytes& passphrase, std::string_view text) { passphrase.Append(text.data(), text.size()); }

}  // namespace

std::size_t AgePassphraseWords() {
    // With 2,048 words each word is 11 bits, and ceil(80 / 11) = 8; with 2,756 words each is about
    // 11.43 bits, and ceil(7.0) is 8 too.
    return static_cast<std::size_t>(std::ceil(kAgeLeastBits / std::log2(SpanishWords().size())));
}

double PassphraseBits(Format format) {
    // This counts exactly the draws GeneratePassphrase makes: 24 characters of 56 give about 139.4
    // bits, and the separators add nothing.
    if (format == Format::Velvarin) return kVelvarinCharacters * std::log2(kVelvarinAlphabet.size());
    // 8 words from 2,048 give 88 bits.
    return AgePassphraseWords() * std::log2(SpanishWords().size());
}

SecretBytes GeneratePassphrase(Format format) {
    SecretBytes passphrase;
    // Room for the longest, so that the holder never moves it.
    passphrase.Reserve(format == Format::Velvarin ? kVelvarinKeyCharacters : AgePassphraseWords() * (kLongestWord + 1));
    if (format == Format::Velvarin) {
        for (std::size_t group = 0; group < kVelvarinGroups; ++group) {
            if (group > 0) Append(passphrase, {&kPassphraseSeparator, 1});
            for (std::size_t i = 0; i < kVelvarinGroupLength; ++i) {
                // UniformBelow(56) gives an index from 0 to 55 into the alphabet, with no bias.
                const char c = kVelvarinAlphabet[UniformBelow(static_cast<std::uint32_t>(kVelvarinAlphabet.size()))];
                Append(passphrase, {&c, 1});
            }
        }
    } else {
        const auto words = SpanishWords();
        for (std::size_t n = 0; n < AgePassphraseWords(); ++n) {
            if (n > 0) Append(passphrase, {&kPassphraseSeparator, 1});
            // Each word is drawn on its own, so words may repeat, as PassphraseBits counts them.
            Append(passphrase, words[UniformBelow(static_cast<std::uint32_t>(words.size()))]);
        }
    }
    return passphrase;
}

std::optional<double> GeneratedFormBits(std::string_view key) {
    // This is 0 as soon as any part is not 4 alphabet characters, so "7Kq4-Xm9p" gives 2 and
    // "7Kq4-Xm9" gives 0.
    const std::size_t groups = CountParts(key, [](std::string_view group) {
        return group.size() == kVelvarinGroupLength && std::all_of(group.begin(), group.end(), InAlphabet);
    });
    const std::size_t words = CountParts(key, InWordList);
    // A key of both forms ("casa") is held to the cheaper one.
    std::optional<double> bits;
    // The first form that matches sets bits, and a later one can only lower them.
    const auto consider = [&bits](double formBits) { bits = std::min(bits.value_or(formBits), formBits); };
    // Bits grow with the parts found: two groups give 8 * log2(56), about 46.5 bits.
    if (groups > 0) consider(groups * kVelvarinGroupLength * std::log2(kVelvarinAlphabet.size()));
    if (words > 0) consider(words * std::log2(SpanishWords().size()));
    // The result is empty when neither form matches.
    return bits;
}

}  // namespace velvarin::keys
