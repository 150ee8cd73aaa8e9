#include "cli/Environment.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

#include "cli/Utf16.h"

namespace velvarin::cli {

// The UTF-16 environment, not the one the C library converts to the ANSI code
// page, which would lose every character outside it.
//
// Three copies hold the value: the C library's wide environment, written
// over where _wgetenv shows it; the C library's narrow one, which a program
// entered by wmain makes only if something asks for it, removed with the
// wide one by _wputenv_s; and the system's environment block, written over
// with blanks of the same length (which the system stores in place of the
// old value) before it is removed.
std::optional<SecretBytes> TakeEnvironmentValue(const char* name) {
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    wchar_t* value = _wgetenv(wideName.c_str());
    if (value == nullptr) return std::nullopt;
    SecretBytes taken = Utf16ToUtf8Secret(value);
    const std::size_t length = std::wcslen(value);
    Wipe(value, length * sizeof(wchar_t));
    SetEnvironmentVariableW(wideName.c_str(), std::wstring(length, L' ').c_str());
    _wputenv_s(wideName.c_str(), L"");  // unsets it in both of the C library's copies and in the system's block
    return taken;
}

}  // namespace velvarin::cli
