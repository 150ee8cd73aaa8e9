#include "keys/Zxcvbn.h"

#include <zxcvbn.h>

#include "keys/WordList.h"
#include "platform/Secret.h"

namespace velvarin::keys::detail {

std::optional<double> ZxcvbnBits(std::string_view key) {
    // zxcvbn takes the key with a terminating zero: a copy that is wiped.
    SecretBytes terminated(key);
    terminated.Append("", 1);
    // It takes the word list (null-terminated, as SpanishWords gives it)
    // through non-const pointers, and only reads it.
    const char** words = const_cast<const char**>(SpanishWords().data());
    return ZxcvbnMatch(terminated.Data(), words, nullptr);
}

}  // namespace velvarin::keys::detail
