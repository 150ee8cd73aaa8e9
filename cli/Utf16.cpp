/*
 * Converts between the UTF-16 that Windows calls use and UTF-8. Each conversion first asks Windows
 * for the output size with a null buffer, then converts into storage of exactly that size.
 */
#include "cli/Utf16.h"

#include <windows.h>

#include <limits>
#include <stdexcept>

namespace velvarin::cli {

namespace {

// Windows' conversion calls take an int count, so a text longer than INT_MAX code units is refused
// with length_error rather than cut short.
int Length(std::size_t size) {
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::length_error("text too long");
    return static_cast<int>(size);
}

// The UTF-8 form of `text`, written where `storage(size)` says once the
// size is known: a plain string or a secret one.
template <typename Storage>
void WriteUtf8(std::wstring_view text, Storage storage) {
    // Empty text returns at once, so `storage` is never called and the output stays empty.
    if (text.empty()) return;
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0, nullptr, nullptr);
    WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), storage(static_cast<std::size_t>(size)), size,
                        nullptr, nullptr);
}

}  // namespace

std::string Utf16ToUtf8(std::wstring_view text) {
    std::string out;
    WriteUtf8(text, [&out](std::size_t size) {
        out.resize(size);
        return out.data();
    });
    return out;
}

SecretBytes Utf16ToUtf8Secret(std::wstring_view text) {
    SecretBytes out;
    WriteUtf8(text, [&out](std::size_t size) {
        out.Resize(size);
        return out.Data();
    });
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
