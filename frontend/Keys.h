// What a key typed by the user becomes in each format, and what it is worth
// there.
#pragma once

#include <optional>
#include <string_view>

#include "frontend/Format.h"
#include "keys/Strength.h"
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

// How long a key as typed (UTF-8) would hold out in a text of `format` as
// these programs write it (age at age::kWorkFactor); nothing where the build
// has no estimate (keys::StrengthAvailable()).
std::optional<keys::Strength> KeyStrength(Format format, std::string_view typed);

}  // namespace velvarin::frontend
