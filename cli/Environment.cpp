#include "cli/Environment.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace velvarin::cli {

std::optional<SecretBytes> TakeEnvironmentValue(const char* name) {
    // The value's bytes lie inside the environment's own "NAME=value"
    // string: at the top of the stack as the program started (what
    // /proc/PID/environ reads), or where setenv put it.
    char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    SecretBytes taken{std::string_view(value)};
    Wipe(value, std::strlen(value));
    unsetenv(name);
    return taken;
}

}  // namespace velvarin::cli
