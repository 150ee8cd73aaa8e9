#include "age/ArmorRepair.h"

#include "age/Armor.h"
#include "codec/Base64.h"

namespace velvarin::age {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whether `marker` appears in `text` exactly once; where, in `at`.
bool FindOnce(std::string_view text, std::string_view marker, std::size_t& at) {
    at = text.find(marker);
    return at != std::string_view::npos && text.find(marker, at + 1) == std::string_view::npos;
}

// The Base64 of the body between the armor's lines, without white space and
// quote marks; nothing when anything else is there.
std::optional<std::string> Base64Of(std::string_view body) {
    std::string base64;
    base64.reserve(body.size());
    bool lineMayBegin = true;  // where a quote mark may stand
    for (const char c : body) {
        if (IsWhiteSpace(c)) {
            lineMayBegin = true;
        } else if (c == '>') {
            if (!lineMayBegin) return std::nullopt;
        } else if (Base64Value(c) >= 0 || c == '=') {
            base64 += c;
            lineMayBegin = false;
        } else {
            return std::nullopt;
        }
    }
    return base64;
}

}  // namespace

std::optional<std::string> RepairArmor(std::string_view text) {
    std::size_t begin = 0, end = 0;
    if (!FindOnce(text, kArmorBegin, begin) || !FindOnce(text, kArmorEnd, end)) return std::nullopt;
    const std::size_t bodyStart = begin + kArmorBegin.size();
    if (end < bodyStart) return std::nullopt;
    const std::optional<std::string> base64 = Base64Of(text.substr(bodyStart, end - bodyStart));
    if (!base64 || base64->empty()) return std::nullopt;

    std::string armored;
    armored.reserve(kArmorBegin.size() + base64->size() / kArmorLineChars * (kArmorLineChars + 1) + kArmorLineChars +
                    kArmorEnd.size() + 3);
    armored += kArmorBegin;
    armored += '\n';
    for (std::size_t at = 0; at < base64->size(); at += kArmorLineChars) {
        armored += std::string_view(*base64).substr(at, kArmorLineChars);
        armored += '\n';
    }
    armored += kArmorEnd;
    armored += '\n';
    return armored;
}

}  // namespace velvarin::age
