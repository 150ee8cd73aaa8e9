// An armored age text as mail and chat leave it: the table of layouts that
// the strict reader refuses and the repair reads, for the core's, velvarin-
// cli's and the window's tests alike.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velvarin::test {

// The text's lines, without their line ends.
inline std::vector<std::string> ArmorLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The lines, each after `prefix` and before `end`.
inline std::string Laid(const std::vector<std::string>& lines, std::string_view prefix, std::string_view end) {
    std::string text;
    for (const std::string& line : lines) text += std::string(prefix) + line + std::string(end);
    return text;
}

// The armor's Base64 re-cut into lines of `width`, between its own lines.
inline std::string Rewrapped(const std::vector<std::string>& lines, std::size_t width) {
    std::string base64;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) base64 += lines[i];
    std::string text = lines.front() + "\n";
    for (std::size_t at = 0; at < base64.size(); at += width) text += base64.substr(at, width) + "\n";
    return text + lines.back() + "\n";
}

// The strict armored `text` as mail and chat leave it: what each layout is,
// and the text laid out so.
inline std::vector<std::pair<std::string, std::string>> MangledArmors(const std::string& text) {
    const std::vector<std::string> lines = ArmorLines(text);
    return {
        {"joined into one line", Laid(lines, "", "")},
        {"re-wrapped at 72", Rewrapped(lines, 72)},
        {"re-wrapped at 76", Rewrapped(lines, 76)},
        {"line ends turned into spaces", Laid(lines, "", " ")},
        {"CR alone", Laid(lines, "", "\r")},
        {"quoted once", Laid(lines, "> ", "\n")},
        {"quoted twice", Laid(lines, "> > ", "\n")},
        {"quoted twice, no space between", Laid(lines, ">> ", "\r\n")},
        {"quoted, then line ends turned into spaces", Laid(lines, "> ", " ")},
        {"after a BOM", "\xEF\xBB\xBF" + text},
        {"inside a mail",
         "From: Ana <ana@example.org>\nSubject: el informe\n\nHola, te lo mando cifrado:\n\n" + text +
             "\nUn abrazo,\n-- \nAna\n"},
        {"blank lines around and between", std::string(2000, '\n') + Laid(lines, "", "\n\n") + std::string(2000, '\n')},
    };
}

}  // namespace velvarin::test
