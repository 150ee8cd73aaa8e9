// An armored age text as mail and chat leave it, made strict again.
//
// Mail and chat clients join, re-wrap and quote lines: the armor then comes
// with its line ends turned into spaces or CR alone, its lines re-cut at 72
// or 76 columns or joined into one, "> " before each line, blank lines in
// between, and a BOM, a mail's headers or a signature around it. The strict
// reader (Armor.h) refuses all of these, and stays as it is; the programs
// call RepairArmor only once it has refused a text, and decrypt what it
// gives as usual.
//
// The repair changes nothing but the layout: the Base64 between the begin
// and end lines, with every white-space character and quote mark taken
// out, laid out again in lines of 64. The payload stays authenticated, so a
// changed character is still caught; and any character that is neither
// Base64 nor white space nor a quote mark makes it refuse.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velvarin::age {

// The strict armored text inside `text`: its begin line, the Base64 between
// its begin and end lines in lines of 64 (each ended by LF), and its end
// line. Quote marks are runs of ">" where a line may begin: at the start of
// the Base64, or after white space (a line end, or the space a line end was
// turned into). Nothing when `text` has no begin line with an end line after
// it, when it holds more than one of either (two armors: it will not guess
// which), when there is no Base64 between them, or when anything else is
// there.
std::optional<std::string> RepairArmor(std::string_view text);

}  // namespace velvarin::age
