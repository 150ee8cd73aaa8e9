#include "age/TextKind.h"

#include <algorithm>

#include "age/Armor.h"

namespace velvarin::age {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool HasDash(std::string_view text) { return text.find('-') != std::string_view::npos; }

}  // namespace

TextKind KindOfText(std::string_view start) {
    if (start.starts_with(kBinaryStart)) return TextKind::Binary;
    const auto first = std::find_if_not(start.begin(), start.end(), IsWhiteSpace);
    return first != start.end() && *first == '-' ? TextKind::Armored : TextKind::NotAge;
}

bool HoldsArmor(std::string_view text) {
    ArmorWatch watch;
    watch.See(text);
    return watch.Holds();
}

void ArmorWatch::See(std::string_view piece) {
    if (holds_ || piece.empty()) return;
    // Every line that counts has a '-' in whatever part of it lies in the
    // piece or in what was carried over.
    if (!HasDash(piece) && !HasDash(carry_)) {
        Carry(piece);
        return;
    }
    std::string joined;
    std::string_view text = piece;
    if (!carry_.empty()) {
        joined = carry_;
        joined += piece;
        text = joined;
    }
    if (!begun_) {
        const std::size_t begin = text.find(kArmorBegin);
        if (begin == std::string_view::npos) {
            Carry(text);
            return;
        }
        begun_ = true;
        text.remove_prefix(begin + kArmorBegin.size());
    }
    holds_ = text.find(kArmorEnd) != std::string_view::npos;
    if (!holds_) Carry(text);
}

// Keeps the end of `text` too short to hold a whole line of the armor: the
// start of one the next piece may finish.
void ArmorWatch::Carry(std::string_view text) {
    const std::size_t keep = std::min(text.size(), std::max(kArmorBegin.size(), kArmorEnd.size()) - 1);
    carry_.assign(text.substr(text.size() - keep));
}

}  // namespace velvarin::age
