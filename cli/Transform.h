// The transformation itself, apart from where the text and key come from and
// where the result goes.
#pragma once

#include <cstddef>
#include <string>

#include "cli/Input.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "platform/Secret.h"

namespace velvarin::cli {

// Encrypts or decrypts `input` with `key` (its bytes as given). In text mode
// the key and the plain text are converted between UTF-8 and Windows-1252
// (LF and CR LF line ends) and a character Windows-1252 cannot hold is an
// error; the encrypted text is the same in both modes.
std::string Transform(Command command, Mode mode, std::string input, const SecretBytes& key);

// How much of a file is read at a time.
inline constexpr std::size_t kFilePieceBytes = std::size_t{1} << 20;

// The same for a regular file, through fixed buffers: memory stays flat
// whatever the file's size. The result and the errors are Transform's.
// Encrypting in text mode reads the file twice (the length header needs the
// converted length first); decrypting reads it twice when `output` cannot
// take back what it was given, so that a damaged text writes nothing.
void TransformFile(Command command, Mode mode, Input& input, Output& output, const SecretBytes& key);

}  // namespace velvarin::cli
