#include "cli/Environment.h"

#include <cstdlib>
#include <string>

#include "cli/Utf16.h"

namespace velvarin::cli {

// The UTF-16 environment, not the one the C library converts to the ANSI code
// page, which would lose every character outside it.
std::optional<SecretBytes> EnvironmentValue(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* value = _wgetenv(wideName.c_str());
    if (value == nullptr) return std::nullopt;
    return Utf16ToUtf8Secret(value);
}

}  // namespace velvarin::cli
