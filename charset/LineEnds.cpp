#include "charset/LineEnds.h"

#include "charset/ByteWords.h"

namespace velvarin {

void LineEndWatch::See(std::string_view piece) {
    if (unkept_) return;  // nothing more to learn
    for (std::size_t i = 0; i < piece.size(); ++i) {
        // Eight bytes at a time where none is a line end.
        if (i + words::kBytes <= piece.size()) {
            const std::uint64_t word = words::At(piece.data() + i);
            if (!words::HasByte(word, '\r') && !words::HasByte(word, '\n')) {
                afterCr_ = afterTwoCr_ = false;
                i += words::kBytes - 1;
                continue;
            }
        }
        const char c = piece[i];
        if (c == '\n' && (!afterCr_ || afterTwoCr_)) unkept_ = true;
        afterTwoCr_ = afterCr_ && c == '\r';
        afterCr_ = c == '\r';
    }
}

}  // namespace velvarin
