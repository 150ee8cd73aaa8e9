// Where and why a text stops being Base64, for the message that tells the
// user. Only run once the decoder has refused a text, so that decoding pays
// nothing for it; it accepts and refuses exactly the texts Base64Decoder
// does, and names the first character at fault.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velvarin {

struct Base64Fault {
    enum class Kind {
        InvalidCharacter,  // neither in the alphabet, nor "=", nor white space
        DataAfterFill,     // an alphabet character after the "=" fill
        MisplacedFill,     // "=" where no fill belongs, or one "=" too many
        FillBitsSet,       // the character before the fill holds bits the fill drops
        CutGroup,          // the text ends inside a group of four characters
    };
    Kind kind;
    // The character at fault, as written: the whole UTF-8 sequence its first
    // byte begins (Utf8SequenceLength) where every continuation byte follows,
    // else its one byte. For CutGroup, the text's last character that counts (not
    // white space).
    std::string character;
    std::uint64_t offset;  // bytes before it in the text
    std::uint64_t line;    // from 1; an LF ends a line
    std::uint64_t column;  // from 1; every character before it on its line is ASCII

    bool operator==(const Base64Fault&) const = default;
};

// Finds the fault of a text that arrives piece by piece; the pieces may be
// cut anywhere.
class Base64FaultFinder {
public:
    void Feed(std::string_view piece);
    // Whether the fault and its whole character are known: the rest of the
    // text need not be fed.
    bool Found() const { return fault_.has_value() && missing_ == 0; }
    // After the last piece: the fault, or nothing for a text that is Base64.
    std::optional<Base64Fault> Finish();

private:
    struct Place {
        char character = 0;
        std::uint64_t offset = 0, line = 0, column = 0;
    };
    Place Here(char c) const { return {c, offset_, line_, offset_ - lineStart_ + 1}; }
    static Base64Fault FaultAt(Base64Fault::Kind kind, const Place& place);

    std::uint64_t offset_ = 0;
    std::uint64_t line_ = 1;
    std::uint64_t lineStart_ = 0;  // offset of the line's first character
    int pending_ = 0;              // characters of the current group
    int fill_ = 0;                 // "=" seen
    int lastValue_ = 0;            // of the last alphabet character
    Place last_;                   // the last character that is not white space
    Place lastData_;               // the last alphabet character
    std::optional<Base64Fault> fault_;
    int missing_ = 0;  // bytes of the fault's UTF-8 sequence still to come
};

std::optional<Base64Fault> FindBase64Fault(std::string_view text);

}  // namespace velvarin
