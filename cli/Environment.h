// The program's environment.
#pragma once

#include <optional>

#include "platform/Secret.h"

namespace velvarin::cli {

// The value of the environment variable `name` (ASCII) in UTF-8, in storage
// that is wiped; nothing when it is not set.
std::optional<SecretBytes> EnvironmentValue(const char* name);

}  // namespace velvarin::cli
