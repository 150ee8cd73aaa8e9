#include "codec/Base64Fault.h"

#include "charset/Windows1252.h"
#include "codec/Base64.h"

namespace velvarin {

namespace {

bool IsWhiteSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Base64Fault Base64FaultFinder::FaultAt(Base64Fault::Kind kind, const Place& place) {
    return {kind, std::string(1, place.character), place.offset, place.line, place.column};
}

void Base64FaultFinder::Feed(std::string_view piece) {
    for (const char c : piece) {
        const auto u = static_cast<unsigned char>(c);
        if (fault_) {
            // The rest of the character at fault; a byte that cannot go on
            // with it leaves the one byte alone.
            if (missing_ == 0) return;
            if ((u & 0xC0) != 0x80) {
                fault_->character.resize(1);
                missing_ = 0;
                return;
            }
            fault_->character += c;
            --missing_;
            continue;
        }
        using Kind = Base64Fault::Kind;
        std::optional<Kind> fault;
        if (const int value = Base64Value(c); value >= 0) {
            if (fill_ > 0) {
                fault = Kind::DataAfterFill;
            } else {
                pending_ = (pending_ + 1) % 4;
                lastValue_ = value;
                lastData_ = Here(c);
            }
        } else if (c == '=') {
            // A group of two characters takes "==", one of three "=".
            if ((pending_ == 2 && fill_ < 2) || (pending_ == 3 && fill_ < 1)) {
                ++fill_;
            } else {
                fault = Kind::MisplacedFill;
            }
        } else if (!IsWhiteSpace(u)) {
            fault = Kind::InvalidCharacter;
        }
        if (fault) {
            fault_ = FaultAt(*fault, Here(c));
            missing_ = Utf8SequenceLength(u) - 1;
            continue;
        }
        if (!IsWhiteSpace(u)) last_ = Here(c);
        ++offset_;
        if (c == '\n') {
            ++line_;
            lineStart_ = offset_;
        }
    }
}

std::optional<Base64Fault> Base64FaultFinder::Finish() {
    if (fault_) {
        if (missing_ > 0) fault_->character.resize(1);  // a sequence the text cuts short
        return fault_;
    }
    using Kind = Base64Fault::Kind;
    const int needed = pending_ == 2 ? 2 : pending_ == 3 ? 1 : 0;
    if (pending_ == 1 || fill_ < needed) return FaultAt(Kind::CutGroup, last_);
    // The bits of the last character that the fill drops must be zero.
    const int dropped = pending_ == 2 ? 0xF : pending_ == 3 ? 0x3 : 0;
    if ((lastValue_ & dropped) != 0) return FaultAt(Kind::FillBitsSet, lastData_);
    return std::nullopt;
}

std::optional<Base64Fault> FindBase64Fault(std::string_view text) {
    Base64FaultFinder finder;
    finder.Feed(text);
    return finder.Finish();
}

}  // namespace velvarin
