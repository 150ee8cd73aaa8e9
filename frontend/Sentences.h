// The Spanish sentences that both programs show, each written once. What one
// program alone says stays with it: the window's prompts (ui/Prompts.h),
// velvarin-cli's lower-case lines and "pista:" hints (cli/Messages.h). The
// failures of the core carry their own messages and hints (error/Error.h,
// age/Age.h).
#pragma once

#include <string_view>

namespace velvarin::frontend {

enum class Direction { Encrypt, Decrypt };

// The key is empty: the window's prompt, and velvarin-cli's failure.
constexpr std::string_view MissingKeySentence(Direction direction) {
    return direction == Direction::Encrypt
               ? "Debe introducir la clave para la encriptación, la misma que utilizará para desencriptar."
               : "Debe introducir la clave de desencriptación, la misma que utilizó para encriptar.";
}

}  // namespace velvarin::frontend
