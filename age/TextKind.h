// Telling an age text from a text of Velvarin's own format, by its first
// bytes. Needs no cryptography, so that a build without the age format can
// still name one it cannot open.
#pragma once

#include <string>
#include <string_view>

namespace velvarin::age {

// The start of binary age: its version line.
inline constexpr std::string_view kBinaryStart = "age-encryption.org/";

// Which format a text is in, judged from its first bytes: armored age starts
// with "-----" after optional white space, binary age with its version line
// "age-encryption.org/"; anything else is not age. Neither can begin a text
// of the legacy format, whose Base64 has no '-'.
enum class TextKind { NotAge, Armored, Binary };
TextKind KindOfText(std::string_view start);

// Whether a whole text holds an armor's begin line with its end line after
// it, anywhere: then it is an armored age text, whatever stands before the
// armor (a BOM, a mail's headers, quote marks), even where KindOfText saw
// none at its start; its strict reading may fail and RepairArmor
// (ArmorRepair.h) take over. A text without that pair stays the legacy
// format's.
bool HoldsArmor(std::string_view text);

// HoldsArmor over a text read a piece at a time: for a file too long to
// hold. A text of the legacy format has no '-', which both lines begin
// with, so its pieces are passed over at the speed of memchr.
class ArmorWatch {
public:
    void See(std::string_view piece);
    bool Holds() const { return holds_; }

private:
    void Carry(std::string_view text);

    bool begun_ = false;  // the begin line was seen; only what follows it counts now
    bool holds_ = false;
    std::string carry_;   // the end of the text so far, where a line may have begun
};

}  // namespace velvarin::age
