#include "age/Armor.h"

#include <algorithm>
#include <optional>

#include "age/Age.h"
#include "codec/Base64.h"

namespace velvarin::age {

static_assert(kArmorLineChars == kLineChars && kArmorLineBytes == kLineBytes, "the armor's lines are the codec's");

namespace {

// White space around the armor, at most this much on either side: enough for
// any editor's blank lines, not an unbounded run to read through.
constexpr std::size_t kMostWhiteSpace = 1024;
// The longest line worth holding: the begin line or a line of Base64, with a CR.
constexpr std::size_t kMostLineChars = std::max(kArmorBegin.size(), kArmorLineChars) + 1;

constexpr const char* kEndAfterShortLine = "tras una línea corta debe venir la línea final";
constexpr const char* kTooMuchLeadingSpace = "demasiado espacio en blanco antes de la línea inicial";
constexpr const char* kNotBeginLine = "la primera línea no es «-----BEGIN AGE ENCRYPTED FILE-----»";
constexpr const char* kLineTooLong = "una línea pasa de 64 caracteres";

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsBlank(std::string_view line) { return std::all_of(line.begin(), line.end(), IsWhiteSpace); }

std::string_view WithoutCr(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// Appends the Base64 lines of `count` bytes, each ended by LF.
void AppendLines(const std::uint8_t* bytes, std::size_t count, std::string& out) {
    if (count == 0) return;
    const std::size_t at = out.size();
    out.resize(at + Base64EncodedSize(count, LineEnd::Lf));
    Base64EncodeTo(bytes, count, out.data() + at, LineEnd::Lf);
}

// The bytes of one line of at most 64 characters, when it is the encoder's
// own text; nothing otherwise. The codec's decoder passes over white space,
// which no line of the armor may hold, and is otherwise as strict: the "="
// filling exactly as written, and the bits it drops zero.
std::optional<std::size_t> DecodeLine(std::string_view line, std::uint8_t* out) {
    if (line.find_first_of(" \t\r\n") != std::string_view::npos) return std::nullopt;
    Base64Decoder decoder(line);
    std::size_t size = 0;
    while (const std::size_t n = decoder.Next(out + size, kArmorLineBytes - size)) size += n;
    size += decoder.Finish(out + size);
    if (!decoder.Accepted()) return std::nullopt;
    return size;
}

}  // namespace

std::size_t ArmorWriter::TextSize(std::size_t count) const {
    return (begun_ ? 0 : kArmorBegin.size() + 1) + (pending_ + count) / kArmorLineBytes * (kArmorLineChars + 1);
}

char* ArmorWriter::Write(const std::uint8_t* bytes, std::size_t count, char* out) {
    if (!begun_) {
        out = std::copy(kArmorBegin.begin(), kArmorBegin.end(), out);
        *out++ = '\n';
        begun_ = true;
    }
    if (pending_ > 0) {
        const std::size_t take = std::min(count, kArmorLineBytes - pending_);
        std::copy_n(bytes, take, line_ + pending_);
        pending_ += take;
        bytes += take;
        count -= take;
        if (pending_ < kArmorLineBytes) return out;
        out = Base64EncodeTo(line_, kArmorLineBytes, out, LineEnd::Lf);
        pending_ = 0;
    }
    const std::size_t whole = count / kArmorLineBytes * kArmorLineBytes;
    out = Base64EncodeTo(bytes, whole, out, LineEnd::Lf);
    pending_ = count - whole;
    std::copy_n(bytes + whole, pending_, line_);
    return out;
}

void ArmorWriter::Write(const std::uint8_t* bytes, std::size_t count, std::string& out) {
    const std::size_t at = out.size();
    out.resize(at + TextSize(count));
    Write(bytes, count, out.data() + at);
}

void ArmorWriter::Finish(std::string& out) {
    Write(line_, 0, out);  // the begin line, where nothing came before
    AppendLines(line_, pending_, out);
    pending_ = 0;
    out += kArmorEnd;
    out += '\n';
}

std::size_t ArmorReader::Read(std::string_view text, std::size_t* used, std::uint8_t* out, std::size_t room) {
    while (*used < text.size()) {
        if (state_ == State::Lines && line_.empty()) {
            // Whole lines of 64, as many as fit, on the codec's vector path;
            // it stops before any other line, which the rules below judge.
            const char* at = text.data() + *used;
            const std::size_t lines = Base64DecodeStrictLines(at, text.data() + text.size(), out, room / kArmorLineBytes);
            *used = static_cast<std::size_t>(at - text.data());
            if (lines > 0) return lines * kArmorLineBytes;
        }
        std::string_view rest = text.substr(*used);
        if (state_ == State::Trailing) {
            for (const char c : rest) {
                if (!IsWhiteSpace(c)) throw EArmor("hay texto después de la línea final");
                if (++trailing_ >= kMostWhiteSpace) throw EArmor("demasiado espacio en blanco tras la línea final");
            }
            *used = text.size();
            return 0;
        }
        const std::size_t end = rest.find('\n');
        const std::string_view part = rest.substr(0, end);
        if (end == std::string_view::npos || !line_.empty()) line_ += part;
        CheckLength(line_.empty() ? part : std::string_view(line_));
        if (end == std::string_view::npos) {
            *used = text.size();
            return 0;
        }
        *used += end + 1;
        const std::string_view line = line_.empty() ? part : std::string_view(line_);
        const std::size_t n = EndLine(line, out);
        line_.clear();
        if (n > 0) return n;
    }
    return 0;
}

// A line too long to be right, ended or not: the failure depends only on
// its first characters, so that it is the same however the text was cut.
void ArmorReader::CheckLength(std::string_view line) const {
    if (state_ == State::Leading) {
        if (line.size() <= kMostWhiteSpace + 1) return;
        if (IsBlank(line.substr(0, kMostWhiteSpace + 1))) throw EArmor(kTooMuchLeadingSpace);
        throw EArmor(kNotBeginLine);
    }
    if (line.size() <= kMostLineChars) return;
    if (state_ == State::LastLine) throw EArmor(kEndAfterShortLine);
    throw EArmor(kLineTooLong);
}

std::size_t ArmorReader::EndLine(std::string_view rawLine, std::uint8_t* out) {
    const std::string_view line = WithoutCr(rawLine);
    if (state_ == State::Leading) {
        if (IsBlank(line)) {
            leading_ += line.size() + 1;
            if (leading_ > kMostWhiteSpace) throw EArmor(kTooMuchLeadingSpace);
            return 0;
        }
        if (line != kArmorBegin) throw EArmor(kNotBeginLine);
        state_ = State::Lines;
        return 0;
    }
    if (line == kArmorEnd) {
        state_ = State::Trailing;
        return 0;
    }
    if (state_ == State::LastLine) throw EArmor(kEndAfterShortLine);
    if (line.empty()) throw EArmor("hay una línea vacía");
    if (line.size() > kArmorLineChars) throw EArmor(kLineTooLong);
    const std::optional<std::size_t> n = DecodeLine(line, out);
    if (!n) throw EArmor("una línea no es Base64 canónico");
    if (*n < kArmorLineBytes) state_ = State::LastLine;
    return *n;
}

void ArmorReader::Finish() {
    // The end line may close the text without a line end.
    if (state_ != State::Trailing && !line_.empty() && WithoutCr(line_) == kArmorEnd) state_ = State::Trailing;
    line_.clear();
    if (state_ == State::Leading) throw EArmor("falta la línea inicial «" + std::string(kArmorBegin) + "»");
    if (state_ != State::Trailing) throw EArmor("falta la línea final «" + std::string(kArmorEnd) + "»");
}

}  // namespace velvarin::age
