// Texts between the window's boxes (Unicode) and the text operations and
// saved files: Windows-1252 bytes with CR LF between lines for Velvarin's own
// format, UTF-8 with LF for age.
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Secret.h"

class QPlainTextEdit;

namespace velvarin::ui {

class HeldText;
class InputBox;
class ResultView;

// The text a box holds, lines separated by LF and every other character as
// it stands (the document's own plain text would turn no-break spaces into
// spaces).
QString BoxTextOf(const QPlainTextEdit& box);
QString BoxTextOf(const ResultView& box);
QString BoxTextOf(const InputBox& box);
// The same text as it is held, not copied where a box holds it so.
HeldText HeldTextOf(const ResultView& box);
HeldText HeldTextOf(const InputBox& box);

// A text box's text as the operations take it: each line break (LF, or the
// paragraph and line separators a text document holds) becomes CR LF, every
// other character its Windows-1252 byte. A character Windows-1252 cannot hold
// (a lone surrogate included) fails with EUnrepresentableCharacter, whose
// position counts characters from 1, a line break as one.
std::string BoxTextToBytes(QStringView text);
// The same into memory that is wiped when it goes: for a plain text.
SecretBytes BoxTextToSecretBytes(QStringView text);
// The same into `out`, whose storage is kept when it is large enough: a
// long text's bytes cost fresh memory only once.
void BoxTextToSecretBytes(QStringView text, SecretBytes& out);

// The bytes an operation returned as a box shows them: cut at the first zero
// byte (a text box holds no zero character), CR LF turned into a line break,
// every other byte the character it is in Windows-1252.
QString BytesToBoxText(std::string_view bytes);

// The length of the text BytesToBoxText makes of `bytes`, without making it.
qsizetype BoxTextLength(std::string_view bytes);

// A text's CR LF line ends turned into line breaks (LF) in place; a lone CR
// stays, as BytesToBoxText keeps it.
void CrLfToLineBreaks(QString& text);

// A box's characters with each line break held as one LF, as a text box
// reads them: CR LF, a lone CR and the Unicode line and paragraph
// separators each become an LF.
QString WithLfLineBreaks(QStringView text);

// Where bytes break their lines, as a text box shows what BytesToBoxText
// makes of them: an LF, a CR LF, a CR CR LF (whose CR LF becomes an LF
// beside a CR, which the box takes together as one line break) and any
// other CR each end a line. The length of the line break that starts with
// the CR or LF at `at`, before `end`.
template <class Byte>
std::size_t Windows1252LineBreakLength(const Byte* at, const Byte* end) {
    if (*at == '\n') return 1;
    if (at + 1 < end && at[1] == '\n') return 2;
    if (at + 2 < end && at[1] == '\r' && at[2] == '\n') return 3;
    return 1;
}

// Where the character at `position` (counted as BoxTextToBytes counts it)
// stands in `text`: its line and column from 1 and its index in the string.
struct TextPlace {
    qsizetype line;
    qsizetype column;
    qsizetype index;
};
TextPlace PlaceOfCharacter(QStringView text, std::size_t position);

// A box's or the key field's text as UTF-8 bytes, its line breaks as they
// come (BoxTextOf gives LF). Nothing when it holds a lone surrogate, which no
// UTF-8 can carry.
std::optional<std::string> Utf8Of(QStringView text);

// The same with each lone surrogate made U+FFFD: for the key of Velvarin's
// own format, whose rule (frontend/Keys.h) refuses that character at its
// place as it refuses any other that Windows-1252 cannot hold.
std::string Utf8OfKey(QStringView text);

// A decrypted age text as the result box shows it: UTF-8 with its CR LF line
// ends turned into line breaks. Nothing when the bytes are not a text the box
// can show as it is: not UTF-8, or with a zero byte (a file, not a text).
std::optional<QString> BoxTextOfUtf8(std::string_view bytes);

}  // namespace velvarin::ui
