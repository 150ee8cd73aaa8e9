// Velvarin's own format in velvarin-cli: the transformation itself, apart
// from where the text and key come from and where the result goes.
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
    // age: the text's armor was laid out again before it decrypted (its
    // lines were changed on the way, as mail and chat do).
    bool armorRepaired = false;
};

// How much of a text is read at a time.
inline constexpr std::size_t kFilePieceBytes = std::size_t{1} << 20;
// The most plain text from a pipe (converted, in text mode) held in memory
// while its length is unknown.
inline constexpr std::size_t kHeldPipeTextBytes = std::size_t{16} << 20;

// Encrypts or decrypts `input` in Velvarin's own format with `key` (the bytes
// the format is keyed with), as `options` say, a piece at a time through
// fixed buffers, for a file and a pipe alike. In text mode the plain text is
// converted between UTF-8 and Windows-1252 (LF and CR LF line ends) and a
// character Windows-1252 cannot hold is an error; the encrypted text is the
// same in both modes. A text to decrypt is read without the quote marks a
// mail client put before its lines (frontend/QuoteMarks.h). A text that is
// not Base64 fails with the place of its first fault. The plain text is
// wiped from every buffer it passes through, and `key` as soon as the
// cipher's schedule is made from it.
//
// Some texts are read twice: to encrypt in text mode (the length header
// needs the converted length first), to decrypt into an output that cannot
// take back what it was given (a first pass checks the text, so that a text
// that fails writes nothing), and to name the fault of a text refused as not
// Base64. So an encrypted text from a pipe is first made readable again
// (Input::MakeRereadable), and a text in the file that is also the output is
// held whole in memory. A plain text from a pipe is held in memory up to a
// bound; past it, it is enciphered as it arrives, and its text goes straight
// to a file named by -o (its first characters put right at the end) or its
// enciphered blocks wait in a temporary file for the length header.
void TransformVelvarin(const Options& options, Input& input, Output& output, SecretBytes& key, Notices& notices);

}  // namespace velvarin::cli
