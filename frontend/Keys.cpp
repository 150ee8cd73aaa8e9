#include "frontend/Keys.h"

#include "age/Age.h"  // the work factor alone: every build has it
#include "charset/Windows1252.h"

namespace velvarin::frontend {

SecretBytes KeyBytes(Format format, std::string_view typed) {
    if (format == Format::Age) return SecretBytes(typed);
    return SecretBytes(Utf8ToWindows1252(typed, LineEnds::Keep));
}

std::optional<keys::Strength> KeyStrength(Format format, std::string_view typed) {
    return keys::EstimateStrength(typed, format, age::kWorkFactor);
}

}  // namespace velvarin::frontend
