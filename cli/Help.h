// The text that --help prints.
#pragma once

#include <string_view>

namespace velvarin::cli {

std::string_view HelpText();

}  // namespace velvarin::cli
