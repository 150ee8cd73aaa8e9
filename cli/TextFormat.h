// Which format velvarin-cli's text to decrypt is in.
#pragma once

#include "cli/Input.h"
#include "cli/Options.h"

namespace velvarin::cli {

// The format of the text to decrypt, by the rule of frontend::
// FormatOfWholeText: age where its start says so, and also where an
// armor's begin and end lines stand anywhere in it, as after a BOM or in a
// mail. Its start is read ahead; past it, a file is searched for the two
// lines (a text of Velvarin's own has no '-', and is passed over at the
// speed of memchr) and read again from its start; what a pipe gives is kept
// for that as it is read (Input::KeepForRereading), as Velvarin's format
// needs anyway. The input is left to be read
// from its start.
Format FormatToDecrypt(Input& input);

}  // namespace velvarin::cli
