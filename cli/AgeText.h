// What a build without the age format says of it.
#pragma once

#include "cli/SystemError.h"

namespace velvarin::cli {

// "--formato age" asked for, and an age text given to decrypt.
UsageError AgeFormatMissing();
Error AgeTextUnreadable();

}  // namespace velvarin::cli
