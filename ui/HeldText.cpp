/*
 * Gives a HeldText's text in the forms its users need: characters with LF breaks for a text box,
 * the first characters, Windows-1252 bytes with CR LF ends for an operation, and UTF-8. A text
 * held as characters goes through the BoxText conversions. One held as bytes is handed on as it
 * stands where it can, and is rewritten into the caller's scratch buffer only when its line ends
 * are not all CR LF.
 */
#include "ui/HeldText.h"

#include <cstring>

#include "platform/LargeBuffers.h"
#include "ui/BoxText.h"

namespace velvarin::ui {

namespace {

// Whether every line break is a CR LF: no LF without a CR before it, no CR
// without an LF after it.
bool LineEndsAreCrLf(std::string_view bytes) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    // An LF at the very start, or one with no CR before it, fails: "a\r\nb\n" fails at its second
    // LF.
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\n', end - at))); ++at) {
        if (at == begin || at[-1] != '\r') return false;
    }
    // A CR at the end, or one followed by anything but LF, fails: "a\r" fails.
    for (const char* at = begin; (at = static_cast<const char*>(std::memchr(at, '\r', end - at))); ++at) {
        if (at + 1 == end || at[1] != '\n') return false;
    }
    return true;
}

// `bytes` with each line break (Windows1252LineBreakLength) written as CR LF.
void WithCrLfLineEnds(std::string_view bytes, SecretBytes& out) {
    out.Clear();
    // A one-byte break becomes two bytes and every other byte stays one, so twice the input covers
    // even a text of lone LFs.
    out.Reserve(2 * bytes.size());
    PrepareLargeBuffer(out.Data(), out.Capacity());
    // Sized to the whole capacity so the loop can write through the raw pointer; cut to what was
    // written at the end.
    out.Resize(out.Capacity());
    char* const start = out.Data();
    char* to = start;
    const char* const end = bytes.data() + bytes.size();
    for (const char* at = bytes.data(); at < end; ++at) {
        if (*at == '\r' || *at == '\n') {
            *to++ = '\r';
            *to++ = '\n';
            // Skips the rest of the break, so a CR LF gives one CR LF, not two.
            at += Windows1252LineBreakLength(at, end) - 1;
        } else {
            *to++ = *at;
        }
    }
    out.Resize(static_cast<std::size_t>(to - start));
}

}  // namespace

HeldText HeldText::FromWindows1252(std::string&& bytes) {
    // The part from the first zero byte is wiped before the cut, since resize leaves those bytes
    // in the string's storage.
    const std::size_t zero = bytes.find('\0');
    if (zero != std::string::npos) {
        Wipe(bytes.data() + zero, bytes.size() - zero);
        bytes.resize(zero);
    }
    auto held = std::make_shared<SecretString>();
    // Moved into the shared holder: copies of this HeldText share these bytes.
    held->Get() = std::move(bytes);
    HeldText text;
    text.bytes_ = std::move(held);
    return text;
}

QString HeldText::ToCharacters() const {
    if (!bytes_) return characters_;
    const QString text = BytesToBoxText(bytes_->View());
    // What CR is left is a line break too, as the box shows it.
    return text.contains(u'\r') ? WithLfLineBreaks(text) : text;
}

QString HeldText::Left(qsizetype count) const {
    if (!bytes_) return characters_.left(count);
    // For bytes, `count` counts bytes, one per Windows-1252 character; a CR LF within the cut
    // stays two characters.
    return BytesToBoxText(bytes_->View().substr(0, static_cast<std::size_t>(count)));
}

std::string_view HeldText::ForOperation(SecretBytes& scratch) const {
    if (!bytes_) {
        BoxTextToSecretBytes(characters_, scratch);
        return scratch.View();
    }
    const std::string_view bytes = bytes_->View();
    // Already in the operation's form: returned without a copy, and `scratch` is left untouched.
    if (LineEndsAreCrLf(bytes)) return bytes;
    WithCrLfLineEnds(bytes, scratch);
    return scratch.View();
}

std::optional<std::string> HeldText::Utf8() const { return Utf8Of(ToCharacters()); }

}  // namespace velvarin::ui
