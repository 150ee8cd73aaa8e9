// Line ends from the saved bytes (CR LF) to the edited text (LF): the form
// given a text in pieces agrees with the form given it whole, wherever the
// pieces end, a CR LF split between two pieces included.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "charset/LineEnds.h"
#include "charset/Windows1252.h"

namespace velvarin {
namespace {

std::string WholeToLf(std::string_view bytes) {
    std::string out;
    ConvertCrLfToLf(bytes, [&out](char c) { out += c; });
    return out;
}

// Every way of cutting `bytes` in two, and one byte a piece with an empty
// piece between each.
std::vector<std::vector<std::string_view>> Cuttings(std::string_view bytes) {
    std::vector<std::vector<std::string_view>> cuttings;
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) cuttings.push_back({bytes.substr(0, cut), bytes.substr(cut)});
    std::vector<std::string_view> bytewise;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytewise.push_back(bytes.substr(i, 1));
        bytewise.push_back({});
    }
    cuttings.push_back(bytewise);
    return cuttings;
}

TEST(LineEnds, PiecesConvertAsTheWholeDoes) {
    const struct {
        std::string_view bytes;
        std::string_view text;
        bool unkept;  // the way back would not give the same bytes
    } cases[] = {
        {"", "", false},
        {"a\r\nb", "a\nb", false},
        {"\r\n\r\n", "\n\n", false},
        {"a\rb", "a\rb", false},           // a lone CR stays
        {"a\r", "a\r", false},             // and at the very end too
        {"\r", "\r", false},
        {"a\nb", "a\nb", true},            // a lone LF would gain a CR
        {"\n\r\n", "\n\n", true},
        {"a\r\r\nb", "a\r\nb", true},      // a CR before a CR LF would be lost
        {"a\r\r\r\nb", "a\r\r\nb", true},
        {"\r\r", "\r\r", false},
        {"x\xF1\r\n\x80\r", "x\xF1\n\x80\r", false},
    };
    for (const auto& c : cases) {
        const std::string bytes(c.bytes);
        EXPECT_EQ(WholeToLf(bytes), c.text) << bytes;
        const std::string utf8 = Windows1252ToUtf8(bytes, LineEnds::Convert);
        for (const auto& pieces : Cuttings(bytes)) {
            CrLfToLf lineEnds, utf8LineEnds;
            LineEndWatch watch;
            std::string text, utf8InPieces;
            SecretBytes converted;  // one buffer for every piece
            const auto append = [&text](char b) { text += b; };
            for (const std::string_view piece : pieces) {
                lineEnds.Feed(piece, append);
                Windows1252ToUtf8(piece, utf8LineEnds, converted);
                utf8InPieces += converted.View();
                watch.See(piece);
            }
            lineEnds.Finish(append);
            utf8LineEnds.Finish([&utf8InPieces](char b) { utf8InPieces += b; });
            const std::string where = bytes + " in " + std::to_string(pieces.size()) + " pieces, the first " +
                                      std::string(pieces.empty() ? "" : pieces.front());
            EXPECT_EQ(text, c.text) << where;
            EXPECT_EQ(utf8InPieces, utf8) << where;
            EXPECT_EQ(watch.Unkept(), c.unkept) << where;
        }
    }
}

}  // namespace
}  // namespace velvarin
