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

}  // namespace velvarin::frontend
