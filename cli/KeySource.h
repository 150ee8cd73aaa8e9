// Where the key comes from (a key file, the environment, or the terminal),
// and the bytes it becomes.
#pragma once

#include <optional>
#include <string>

#include "cli/Options.h"
#include "platform/Secret.h"

namespace velvarin::cli {

// The name of the environment variable that may hold the key.
inline constexpr const char* kKeyVariable = "VELVARIN_CLAVE";

// The key's bytes as given, not yet converted: the first line of `keyPath`
// without its LF or CR LF; else the environment variable; else asked on the
// terminal (twice when encrypting, and both must agree; once otherwise).
// Refuses an empty key.
SecretBytes ObtainKey(Command command, const std::optional<std::string>& keyPath);

// The bytes `format` is keyed with: in binary mode the key's bytes as given,
// else what frontend::KeyBytes makes of the typed key. The failures name no
// character of the key.
SecretBytes KeyBytesFor(Format format, Mode mode, SecretBytes key);

}  // namespace velvarin::cli
