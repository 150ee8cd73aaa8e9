// The one call into zxcvbn, in a file of its own: the build without zxcvbn
// (Windows) puts NoZxcvbn.cpp in its place.
#pragma once

#include <optional>
#include <string_view>

namespace velvarin::keys::detail {

// zxcvbn's bits for `key`, with the Spanish word list as its user
// dictionary; nothing in a build without zxcvbn.
std::optional<double> ZxcvbnBits(std::string_view key);

}  // namespace velvarin::keys::detail
