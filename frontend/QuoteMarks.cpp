#include "frontend/QuoteMarks.h"

#include <cstring>

namespace velvarin::frontend {

namespace {

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void QuoteMarks::Blank(char* piece, std::size_t size) {
    if (size == 0) return;
    // A text that was never quoted, nearly every one, passes at the speed of
    // memchr: only where its last line stands matters for the next piece.
    if (std::memchr(piece, '>', size) == nullptr) {
        std::size_t end = size;
        while (end > 0 && IsBlank(piece[end - 1])) --end;
        if (end > 0) lineStart_ = IsLineEnd(piece[end - 1]);
        return;
    }
    for (std::size_t i = 0; i < size; ++i) {
        char& c = piece[i];
        if (IsLineEnd(c)) {
            lineStart_ = true;
        } else if (c == '>' && lineStart_) {
            c = ' ';
        } else if (!IsBlank(c)) {
            lineStart_ = false;
        }
    }
}

std::optional<std::string> WithoutQuoteMarks(std::string_view text) {
    if (text.find('>') == std::string_view::npos) return std::nullopt;
    std::string unquoted(text);
    QuoteMarks().Blank(unquoted.data(), unquoted.size());
    return unquoted;
}

}  // namespace velvarin::frontend
