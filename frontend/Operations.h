// The operations on whole texts, in either format, as the programs call
// them. The plain text is the bytes its format takes (for Velvarin's own,
// Windows-1252 with CR LF line ends, as the window gives it; for age, any
// bytes), the key what KeyBytes made of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "error/Error.h"
#include "frontend/Format.h"
#include "platform/Secret.h"

namespace velvarin::frontend {

// The encrypted text of `plain`: Velvarin's Base64 text, or armored age at
// the program's work factor (scrypt takes a second or more).
std::string Encrypt(Format format, std::string_view plain, const SecretBytes& key);

// The plain text of an encrypted text, into `plain`: wiped and left empty on
// failure, and the caller's to wipe after use. A text as mail leaves it is
// read too: Velvarin's own without its quote marks (QuoteMarks.h), age
// strictly and, where its armor fails, repaired (AgeTexts.h). Checked first, on the fast
// path: a text of Velvarin's format that fails its check after deciphering
// throws ETextCheckFailed (ErrorKind::FailedCheck), and what deciphered is
// given only by Recover, once the user has asked for it.
void Decrypt(Format format, std::string_view text, const SecretBytes& key, std::string& plain);

// Velvarin's format: what deciphers in spite of a failed check, into
// `plain`, and the check that failed (none for a sound text). A text with
// nothing to decipher fails as in Decrypt.
std::optional<TextFault> Recover(std::string_view text, const SecretBytes& key, std::string& plain);

}  // namespace velvarin::frontend
