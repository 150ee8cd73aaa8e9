// A box's whole text, held once and handed on without a copy: from a box to
// an operation on the worker thread, from an operation's result to the
// result box. Held either as the characters a text box holds (a QString,
// which Qt shares on copy) or as Windows-1252 bytes, as Velvarin's own format
// takes and gives a text: one byte a character, half the memory of a
// QString, and nothing to convert on the way to or from the operation.
#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Secret.h"

namespace velvarin::ui {

// A text of this many characters (or bytes) on is a long one: the window
// encrypts and decrypts it off its own thread, and the input box shows it in
// the fast view when it arrives whole. Below it, an operation and its result
// take some tens of milliseconds at most, and so does a text editor taking
// the text: the wait cursor's time.
inline constexpr qsizetype kLongText = qsizetype{1} << 20;

class HeldText {
public:
    HeldText() = default;
    explicit HeldText(QString characters) : characters_(std::move(characters)) {}

    // Windows-1252 bytes with any line ends (CR LF, LF, a lone CR). A text
    // box holds no zero character, so they are cut at the first zero byte.
    // They may be a plain text: they are wiped when the last holder lets
    // them go.
    static HeldText FromWindows1252(std::string&& bytes);

    bool IsEmpty() const { return Length() == 0; }
    // How many bytes, or characters, are held.
    qsizetype Length() const {
        return bytes_ ? static_cast<qsizetype>(bytes_->View().size()) : characters_.size();
    }
    bool IsWindows1252() const { return bytes_ != nullptr; }
    // The bytes, when the text is held as bytes.
    std::string_view Windows1252() const { return bytes_ ? bytes_->View() : std::string_view(); }
    // The characters, when the text is held as characters.
    const QString& Characters() const { return characters_; }

    // The characters as a text box gives them: each line break an LF.
    QString ToCharacters() const;
    // The first characters, up to `count`, line breaks as they stand.
    QString Left(qsizetype count) const;

    // The text as Velvarin's format takes it, Windows-1252 with CR LF line
    // ends (BoxTextToBytes): the bytes held where their line ends are all
    // CR LF, else converted into `scratch`. A character Windows-1252 cannot
    // hold fails with EUnrepresentableCharacter.
    std::string_view ForOperation(SecretBytes& scratch) const;
    // The text as age takes it, UTF-8 with LF line ends; nothing where it
    // holds a lone surrogate, which no UTF-8 can carry.
    std::optional<std::string> Utf8() const;

private:
    QString characters_;
    std::shared_ptr<const SecretString> bytes_;
};

inline bool IsLongText(const HeldText& text) { return text.Length() >= kLongText; }

}  // namespace velvarin::ui
