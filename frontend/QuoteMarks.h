// Mail's quote marks before the lines of a text of Velvarin's own format.
//
// A mail client that quotes a message puts "> " before each of its lines,
// once for each time it was quoted ("> > ", ">> ", or a lone ">" before an
// empty line). Velvarin's Base64 has no '>', and its reader passes over
// white space: so every quote mark that begins a line (with nothing but
// spaces, tabs and other quote marks before it on that line) is turned into
// a space, in place, and the text reads as if it had never been quoted. A
// '>' anywhere else stays, for the reader to refuse. Nothing moves, so a
// fault is still placed at its line and column in the text as given.
//
// (An armored age text has its own rule for quote marks, in its repair:
// age/ArmorRepair.h.)
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velvarin::frontend {

class QuoteMarks {
public:
    // Blanks the quote marks in the next piece of a text, in place. The
    // pieces come in order and may be cut anywhere, inside a line's quote
    // marks too.
    void Blank(char* piece, std::size_t size);

private:
    bool lineStart_ = true;  // nothing but blanks and quote marks since the line began
};

// The whole text with its quote marks blanked; nothing where it has no '>'
// at all, as a text that was never quoted has none.
std::optional<std::string> WithoutQuoteMarks(std::string_view text);

}  // namespace velvarin::frontend
