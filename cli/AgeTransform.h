// velvarin-cli's side of the age format: encrypting and decrypting it a
// piece at a time.
#pragma once

#include <cstddef>

#include "cli/Input.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/Transform.h"
#include "platform/Secret.h"

namespace velvarin::cli {

// The longest text whose armor is laid out again when its lines were
// changed: held whole in memory for it, as the repair needs. Far more than
// a text a person pastes into a mail or a chat.
inline constexpr std::size_t kMostRepairedTextBytes = std::size_t{64} << 20;

// Encrypts (in `mode` Binary: binary age, else armored) or decrypts the text
// with the passphrase, its bytes as they are, a piece at a time from any
// input: memory stays flat whatever the size. The passphrase is wiped as
// soon as it is no longer needed: once scrypt has run to encrypt; once
// plain text is written, or the text is done, to decrypt.
//
// A decrypted chunk reaches the output only once it has passed its check; a
// failure after some chunks leaves them written (standard output) or nothing
// at all (a file). A costly text (more than 1 GiB for scrypt) is told of on
// standard error before scrypt runs.
//
// A text whose armor the strict reading refuses before any plain text is
// written is read again whole (a file from its start; a pipe from what was
// kept of it, and the rest), laid out again (frontend/AgeTexts.h) and, where
// that gives an armor, decrypted from it instead: notices.armorRepaired.
// Nothing is written twice, and nothing but authenticated chunks.
void TransformAge(Command command, Mode mode, Input& input, Output& output, SecretBytes& passphrase, Notices& notices);

}  // namespace velvarin::cli
