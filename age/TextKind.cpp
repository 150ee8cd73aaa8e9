#include "age/TextKind.h"

#include <algorithm>

namespace velvarin::age {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

TextKind KindOfText(std::string_view start) {
    if (start.starts_with(kBinaryStart)) return TextKind::Binary;
    const auto first = std::find_if_not(start.begin(), start.end(), IsWhiteSpace);
    return first != start.end() && *first == '-' ? TextKind::Armored : TextKind::NotAge;
}

}  // namespace velvarin::age
