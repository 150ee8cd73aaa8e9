// Telling an age text from one in Velvarin's own format, and what a build
// without the age format says of one.
#pragma once

#include "cli/Input.h"
#include "cli/SystemError.h"

namespace velvarin::cli {

// Whether the text to decrypt is age (armored or binary) rather than
// Velvarin's own format, from its first bytes; Read gives them again.
bool IsAgeText(Input& input);

// For a build without the age format: "--formato age" asked for, and an age
// text given to decrypt.
UsageError AgeFormatMissing();
Error AgeTextUnreadable();

}  // namespace velvarin::cli
