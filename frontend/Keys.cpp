#include "frontend/Keys.h"

#include "charset/Windows1252.h"

namespace velvarin::frontend {

SecretBytes KeyBytes(Format format, std::string_view typed) {
    if (format == Format::Age) return SecretBytes(typed);
    return SecretBytes(Utf8ToWindows1252(typed, LineEnds::Keep));
}

}  // namespace velvarin::frontend
