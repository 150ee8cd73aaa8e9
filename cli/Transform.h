// The transformation itself, apart from where the text and key come from and
// where the result goes.
#pragma once

#include <string>

#include "cli/Options.h"
#include "cli/Secret.h"

namespace velvarin::cli {

// Encrypts or decrypts `input` with `key` (its bytes as given). In text mode
// the key and the plain text are converted between UTF-8 and Windows-1252
// (LF and CR LF line ends) and a character Windows-1252 cannot hold is an
// error; the encrypted text is the same in both modes.
std::string Transform(Command command, Mode mode, std::string input, const Secret& key);

}  // namespace velvarin::cli
