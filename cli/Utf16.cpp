#include "cli/Utf16.h"

#include <windows.h>

#include <limits>
#include <stdexcept>

namespace velvarin::cli {

namespace {

int Length(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("text too long");
    return static_cast<int>(size);
}

}  // namespace

std::string Utf16ToUtf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

SecretBytes Utf16ToUtf8Secret(std::wstring_view text) {
    SecretBytes out;
    if (text.empty()) return out;
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0, nullptr, nullptr);
    out.Resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), out.Data(), size, nullptr, nullptr);
    return out;
}

std::wstring Utf8ToUtf16(std::string_view text) {
    if (text.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), out.data(), size);
    return out;
}

}  // namespace velvarin::cli
