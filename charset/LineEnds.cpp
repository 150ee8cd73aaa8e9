#include "charset/LineEnds.h"

namespace velvarin {

void LineEndWatch::See(std::string_view piece) {
    for (const char c : piece) {
        if (c == '\n' && (!afterCr_ || afterTwoCr_)) unkept_ = true;
        afterTwoCr_ = afterCr_ && c == '\r';
        afterCr_ = c == '\r';
    }
}

}  // namespace velvarin
