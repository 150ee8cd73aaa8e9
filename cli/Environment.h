// The program's environment.
#pragma once

#include <optional>

#include "platform/Secret.h"

namespace velvarin::cli {

// Takes the value of the environment variable `name` (ASCII): returns it in
// UTF-8, in storage that is wiped, and leaves no copy of it in the
// process's own environment: its bytes there are written over, and the
// variable is then unset, so that neither this process's memory nor what
// the system shows of its environment holds it any longer. Nothing when it
// is not set.
std::optional<SecretBytes> TakeEnvironmentValue(const char* name);

}  // namespace velvarin::cli
