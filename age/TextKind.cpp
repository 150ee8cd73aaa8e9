#include "age/TextKind.h"

#include <algorithm>

#include "age/Armor.h"

namespace velvarin::age {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

TextKind KindOfText(std::string_view start) {
    if (start.starts_with(kBinaryStart)) return TextKind::Binary;
    const auto first = std::find_if_not(start.begin(), start.end(), IsWhiteSpace);
    return first != start.end() && *first == '-' ? TextKind::Armored : TextKind::NotAge;
}

bool HoldsArmor(std::string_view text) {
    const std::size_t begin = text.find(kArmorBegin);
    return begin != std::string_view::npos && text.find(kArmorEnd, begin + kArmorBegin.size()) != std::string_view::npos;
}

}  // namespace velvarin::age
