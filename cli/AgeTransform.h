// velvarin-cli's side of the age format: encrypting and decrypting it a
// piece at a time.
#pragma once

#include "cli/Input.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "platform/Secret.h"

namespace velvarin::cli {

// Encrypts (in `mode` Binary: binary age, else armored) or decrypts the text
// with the passphrase, its bytes as they are, a piece at a time from any
// input: memory stays flat whatever the size. A decrypted chunk reaches the
// output only once it has passed its check; a failure after some chunks
// leaves them written (standard output) or nothing at all (a file).
void TransformAge(Command command, Mode mode, Input& input, Output& output, const SecretBytes& passphrase);

}  // namespace velvarin::cli
