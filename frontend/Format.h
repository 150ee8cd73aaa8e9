// The two encrypted text formats, and which one a text is in.
#pragma once

#include <cstddef>
#include <string_view>

#include "keys/Format.h"

namespace velvarin::frontend {

// The formats are the key layer's (keys/Format.h): what a key is worth
// depends on the format it protects a text in.
using keys::Format;

// Whether this build has the age format, which needs OpenSSL's libcrypto.
bool AgeBuiltIn();

// How much of a text's start FormatOfText looks at: enough to see past any
// white space in front of armor that age would take.
inline constexpr std::size_t kFormatLookAhead = 2048;

// The format of a text to decrypt, from its first bytes (no more than
// kFormatLookAhead of them count): age where it begins as armored or binary
// age does, Velvarin's own otherwise. An age text is told as such in a build
// without the age format too, so that it can be named for what it is.
Format FormatOfText(std::string_view start);

// The format of a whole text to decrypt: age where its start says so, and
// also where an armor's begin and end lines stand anywhere in it (after a
// BOM, inside a mail, quoted), which Velvarin's Base64 never holds; then it
// is read as age, strictly and then repaired (AgeTexts.h), rather than
// taken for a damaged text of Velvarin's own. What reads a text in pieces
// asks FormatOfText first and watches the rest with age::ArmorWatch.
Format FormatOfWholeText(std::string_view text);

}  // namespace velvarin::frontend
