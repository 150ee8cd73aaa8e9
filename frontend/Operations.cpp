/*
 * Routes whole-text encryption and decryption to age or to Velvarin's own envelope by format. Age
 * decryption retries once on a repaired text after an armor failure. Velvarin's format has its
 * quote marks blanked in a copy first. Recover is for Velvarin's format only.
 */
#include "frontend/Operations.h"

#include "envelope/Envelope.h"
#include "frontend/AgeTexts.h"
#include "frontend/QuoteMarks.h"
#if VELVARIN_HAVE_AGE
#include "age/Age.h"
#else
#include <stdexcept>
#endif

namespace velvarin::frontend {

namespace {

#if VELVARIN_HAVE_AGE
std::string EncryptAge(std::string_view plain, std::string_view passphrase) { return age::Encrypt(plain, passphrase); }
// Only an armor failure leads to a repair; any other age failure propagates unchanged.
void DecryptAge(std::string_view text, std::string_view passphrase, std::string& plain) {
    try {
        age::Decrypt(text, passphrase, plain);
    } catch (const age::EArmor&) {
        const std::optional<std::string> repaired = RepairedAfterArmorFailure(text);
        // Where the repair gives nothing, the strict reading's own exception is rethrown.
        if (!repaired) throw;
        age::Decrypt(*repaired, passphrase, plain);
    }
}
#else
// Never reached: a build without age offers no age operation.
[[noreturn]] void NoAge() { throw std::logic_error("no age format in this build"); }
std::string EncryptAge(std::string_view, std::string_view) { NoAge(); }
void DecryptAge(std::string_view, std::string_view, std::string&) { NoAge(); }
#endif

}  // namespace

std::string Encrypt(Format format, std::string_view plain, const SecretBytes& key) {
    if (format == Format::Age) return EncryptAge(plain, key.View());
    std::string encrypted;
    CifrarCadena(plain, key.View(), encrypted);
    return encrypted;
}

void Decrypt(Format format, std::string_view text, const SecretBytes& key, std::string& plain) {
    if (format == Format::Age) {
        DecryptAge(text, key.View(), plain);
        return;
    }
    // A copy is made only when the text holds a '>'; otherwise the text is deciphered as given.
    const std::optional<std::string> unquoted = WithoutQuoteMarks(text);
    DescifrarCadena(unquoted ? *unquoted : text, key.View(), plain);
}

// Takes no format, so it is only for Velvarin's format and applies the same quote-mark blanking as
// Decrypt.
std::optional<TextFault> Recover(std::string_view text, const SecretBytes& key, std::string& plain) {
    const std::optional<std::string> unquoted = WithoutQuoteMarks(text);
    return RecoverPlainText(unquoted ? *unquoted : text, key.View(), plain);
}

}  // namespace velvarin::frontend
