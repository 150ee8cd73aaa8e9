// What a key typed by the user becomes in each format.
#pragma once

#include <string_view>

#include "frontend/Format.h"
#include "platform/Secret.h"

namespace velvarin::frontend {

// The bytes `format` is keyed with, from a key as typed (UTF-8). Velvarin's
// own format takes the key's Windows-1252 bytes, as the window has always
// encrypted with (only the first 32 of them count); age takes the UTF-8
// bytes as they are. Nothing else is converted: a line break stays as it is.
// For Velvarin's format, fails with EUnrepresentableCharacter (its position
// counts the key's characters from 1) or EInvalidUtf8; the callers word
// these without quoting the key.
SecretBytes KeyBytes(Format format, std::string_view typed);

}  // namespace velvarin::frontend
