/*
 * Gives no bit estimate for any key, so strength estimates are empty.
 */
#include "keys/Zxcvbn.h"

namespace velvarin::keys::detail {

std::optional<double> ZxcvbnBits(std::string_view) { return std::nullopt; }

}  // namespace velvarin::keys::detail
