// velvarin-cli's help with keys: a new passphrase (generar), a key's
// strength in each format (evaluar), and cifrar's warning of a weak key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/Messages.h"
#include "cli/Options.h"

namespace velvarin::cli {

// Prints a new passphrase for `format` and a line end.
void PrintNewPassphrase(Format format);

// Asks for a key as cifrar and descifrar do (once on the terminal) and
// prints zxcvbn's bits, the verdict and the expected time for each format
// this build has, never the key. Throws where the build has no estimate,
// before asking for the key.
void PrintKeyStrength(const std::optional<std::string>& keyPath);

// cifrar's warning when the key (as given) is expected to fall in under 100
// years in `format`; nothing for a stronger key, or where the build has no
// estimate.
std::optional<Message> WeakKeyWarning(Format format, std::string_view key);

}  // namespace velvarin::cli
