// Line ends between the texts people edit (LF, or CR LF) and the bytes that
// are encrypted and saved (CR LF between lines). The window and velvarin-cli
// both convert through these rules; the characters themselves are
// Windows1252.h's.
#pragma once

#include <cstddef>
#include <string_view>

namespace velvarin {

enum class LineEnds {
    Keep,
    // To bytes: an LF without a CR before it becomes CR LF. From bytes:
    // CR LF becomes LF. A lone CR stays as it is in both directions.
    Convert,
};

// To bytes: whether character `c`, coming after `previous`, takes a CR
// before it. An LF does, unless a CR already stands before it.
constexpr bool TakesCrBefore(char32_t c, char32_t previous) { return c == U'\n' && previous != U'\r'; }

// From bytes: CR LF to LF over a text given in pieces. Every byte but the CR
// of a CR LF goes to `pass`, in order (a character, for a text of wider
// characters). A CR at the end of a piece waits
// for the next piece, which may begin with its LF; Finish gives back a CR
// still waiting at the end of the text.
class CrLfToLf {
public:
    template <class Char, class Pass>
    void Feed(std::basic_string_view<Char> piece, Pass&& pass) {
        FeedRuns(piece, [&pass](std::basic_string_view<Char> run) {
            for (const Char c : run) pass(c);
        });
    }

    // The same, giving `passRun` the runs of characters between the CRs it
    // leaves out, each as a string view.
    template <class Char, class PassRun>
    void FeedRuns(std::basic_string_view<Char> piece, PassRun&& passRun) {
        static constexpr Char kCr[] = {'\r'}, kCrLf[] = {'\r', '\n'};
        if (piece.empty()) return;
        if (crWaiting_) {
            crWaiting_ = false;
            if (piece.front() != '\n') passRun(std::basic_string_view<Char>(kCr, 1));  // a lone CR; else the LF below ends its CR LF
        }
        std::size_t end = piece.size();
        if (piece.back() == '\r') {
            crWaiting_ = true;
            --end;
        }
        std::size_t from = 0;
        for (std::size_t cr; (cr = piece.find(std::basic_string_view<Char>(kCrLf, 2), from)) < end; from = cr + 1) {
            passRun(piece.substr(from, cr - from));
        }
        passRun(piece.substr(from, end - from));
    }

    template <class Pass>
    void Finish(Pass&& pass) {
        if (crWaiting_) pass('\r');
        crWaiting_ = false;
    }

private:
    bool crWaiting_ = false;
};

// CR LF to LF over a whole text, as CrLfToLf does over its pieces.
template <class Char, class Pass>
void ConvertCrLfToLf(std::basic_string_view<Char> bytes, Pass&& pass) {
    CrLfToLf lineEnds;
    lineEnds.Feed(bytes, pass);
    lineEnds.Finish(pass);
}

// Watches bytes, whole or in pieces, for line ends that do not come back as
// they were from bytes to text and back: CR LF becomes LF and LF becomes
// CR LF again, but a lone LF would gain a CR, and a CR just before a CR LF
// would be lost ("a\r\r\nb" comes back as "a\r\nb"). A lone CR survives.
class LineEndWatch {
public:
    void See(std::string_view piece);
    bool Unkept() const { return unkept_; }

private:
    bool afterCr_ = false;
    bool afterTwoCr_ = false;
    bool unkept_ = false;
};

}  // namespace velvarin
