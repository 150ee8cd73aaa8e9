#include "cli/Environment.h"

#include <cstdlib>
#include <string_view>

namespace velvarin::cli {

std::optional<SecretBytes> EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return SecretBytes(std::string_view(value));
}

}  // namespace velvarin::cli
