// Windows speaks UTF-16 in its file names, arguments, environment and
// console; the program works in UTF-8 inside.
#pragma once

#include <string>
#include <string_view>

#include "platform/Secret.h"

namespace velvarin::cli {

// A lone surrogate, which no UTF-8 can hold, becomes U+FFFD.
std::string Utf16ToUtf8(std::wstring_view text);
// The same into storage that is wiped: for a key.
SecretBytes Utf16ToUtf8Secret(std::wstring_view text);
// Bytes that are no UTF-8 become U+FFFD.
std::wstring Utf8ToUtf16(std::string_view text);

}  // namespace velvarin::cli
