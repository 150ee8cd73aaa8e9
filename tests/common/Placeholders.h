// Tables of test cases name what exists only once a test runs (its folder,
// its output file) by a placeholder such as "{d}"; these fill it in.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velvarin::test {

// `text` with every `from` replaced by `to` (what `to` brings is not searched again).
inline std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
        text.replace(at, from.size(), to);
    }
    return text;
}

inline std::vector<std::string> ReplaceAll(std::vector<std::string> texts, std::string_view from, std::string_view to) {
    for (std::string& text : texts) text = ReplaceAll(std::move(text), from, to);
    return texts;
}

// "{d}" in arguments and messages stands for the test's folder.
template <class Texts>
Texts InFolder(Texts texts, std::string_view folder) {
    return ReplaceAll(std::move(texts), "{d}", folder);
}

}  // namespace velvarin::test
