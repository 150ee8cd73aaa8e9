// The transformation itself, apart from where the text and key come from and
// where the result goes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/Input.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin::cli {

// What a transformation tells besides its result.
struct Notices {
    // --forzar: what deciphered was given in spite of this failed check.
    std::optional<TextFault> forced;
    // Text mode gave a plain text with line ends that would not come back
    // as they were (a lone LF, or a CR before a CR LF): encrypting the
    // result again would not give the same bytes.
    bool lineEndsUnkept = false;
};

// Encrypts or decrypts `input` with `key` (its bytes as given), as
// `options` say, and writes the result to `output` once it is whole. In
// text mode the key and the plain text are converted between UTF-8 and
// Windows-1252 (LF and CR LF line ends) and a character Windows-1252 cannot
// hold is an error; the encrypted text is the same in both modes. A text
// that is not Base64 fails with the place of its first fault. The plain
// text is wiped from every buffer it passes through.
void Transform(const Options& options, const SecretBytes& input, const SecretBytes& key, Output& output, Notices& notices);

// How much of a file is read at a time.
inline constexpr std::size_t kFilePieceBytes = std::size_t{1} << 20;

// The same for a regular file, through fixed buffers: memory stays flat
// whatever the file's size. The result and the errors are Transform's.
// Encrypting in text mode reads the file twice (the length header needs the
// converted length first); decrypting reads it twice when `output` cannot
// take back what it was given, so that a damaged text writes nothing.
void TransformFile(const Options& options, Input& input, Output& output, const SecretBytes& key, Notices& notices);

}  // namespace velvarin::cli
