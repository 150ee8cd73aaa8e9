// The text conversions the command line's text mode runs on what it reads:
// UTF-8 to Windows-1252 either fails with the program's own error or gives
// bytes that convert back to the same text; any bytes convert to UTF-8 and
// back unchanged, and convert in pieces as they do whole.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "charset/Windows1252.h"
#include "error/Error.h"

using namespace velvarin;

namespace {

// CR LF to LF, written out plainly: what a round trip with line-end
// conversion keeps.
std::string WithoutCrOfCrLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

bool EveryLfAfterCr(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return true;
}

// Whether converting into a buffer fails with `Failure` and leaves nothing
// of the text in it.
template <class Failure>
bool FailsLeavingNothing(std::string_view input, LineEnds lineEnds, SecretBytes& out) {
    try {
        Utf8ToWindows1252(input, lineEnds, out);
    } catch (const Failure&) {
        return out.Empty();
    } catch (...) {
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto characters = static_cast<std::size_t>(
        std::count_if(input.begin(), input.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    FUZZ_CHECK(Utf8CharacterCount(input) == characters, "the characters counted");

    // A buffer that held something before converts as a fresh string does.
    SecretBytes reused(std::string_view("lo que hab\xED" "a antes"));
    for (LineEnds lineEnds : {LineEnds::Keep, LineEnds::Convert}) {
        std::string bytes;
        try {
            bytes = Utf8ToWindows1252(input, lineEnds);
        } catch (const EInvalidUtf8& e) {
            FUZZ_CHECK(e.bytePosition >= 1 && e.bytePosition <= size, "the bad byte's position");
            FUZZ_CHECK(FailsLeavingNothing<EInvalidUtf8>(input, lineEnds, reused), "the same failure");
            continue;
        } catch (const EUnrepresentableCharacter& e) {
            FUZZ_CHECK(e.position >= 1 && e.position <= size, "the character's position");
            FUZZ_CHECK(FailsLeavingNothing<EUnrepresentableCharacter>(input, lineEnds, reused), "the same failure");
            continue;
        }
        Utf8ToWindows1252(input, lineEnds, reused);
        FUZZ_CHECK(reused.View() == bytes, "a reused buffer converts as a fresh one");
        if (lineEnds == LineEnds::Keep) {
            FUZZ_CHECK(Windows1252ToUtf8(bytes, LineEnds::Keep) == input, "the text comes back");
        } else {
            FUZZ_CHECK(EveryLfAfterCr(bytes), "every line ends in CR LF");
            FUZZ_CHECK(Windows1252ToUtf8(bytes, LineEnds::Convert) == WithoutCrOfCrLf(input), "the text comes back");
        }
    }

    const std::string utf8 = Windows1252ToUtf8(input, LineEnds::Keep);
    FUZZ_CHECK(Utf8ToWindows1252(utf8, LineEnds::Keep) == input, "every byte survives");

    // Bytes given in two pieces convert as they do whole, wherever the cut.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    CrLfToLf lineEnds;
    Windows1252ToUtf8(input.substr(0, cut), lineEnds, reused);
    std::string inPieces(reused.View());
    Windows1252ToUtf8(input.substr(cut), lineEnds, reused);
    inPieces += reused.View();
    lineEnds.Finish([&inPieces](char cr) { inPieces += cr; });
    FUZZ_CHECK(inPieces == Windows1252ToUtf8(input, LineEnds::Convert), "pieces convert as the whole");
    return 0;
}
