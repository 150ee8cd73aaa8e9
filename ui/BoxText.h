// Texts between the window's boxes (Unicode) and the text operations and
// saved files (Windows-1252 bytes with CR LF between lines).
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>

class QPlainTextEdit;

namespace velvarin::ui {

// The text a box holds, lines separated by LF and every other character as
// it stands (the document's own plain text would turn no-break spaces into
// spaces).
QString BoxTextOf(const QPlainTextEdit& box);

// A text box's text as the operations take it: each line break (LF, or the
// paragraph and line separators a text document holds) becomes CR LF, every
// other character its Windows-1252 byte. A character Windows-1252 cannot hold
// (a lone surrogate included) fails with EUnrepresentableCharacter, whose
// position counts characters from 1, a line break as one.
std::string BoxTextToBytes(QStringView text);

// The key field's text: each character its Windows-1252 byte, nothing
// converted; fails as BoxTextToBytes does.
std::string KeyTextToBytes(QStringView text);

// The bytes an operation returned as a box shows them: cut at the first zero
// byte (a text box holds no zero character), CR LF turned into a line break,
// every other byte the character it is in Windows-1252.
QString BytesToBoxText(std::string_view bytes);

// A text's CR LF line ends turned into line breaks (LF) in place; a lone CR
// stays, as BytesToBoxText keeps it.
void CrLfToLineBreaks(QString& text);

// Where the character at `position` (counted as BoxTextToBytes counts it)
// stands in `text`: its line and column from 1 and its index in the string.
struct TextPlace {
    qsizetype line;
    qsizetype column;
    qsizetype index;
};
TextPlace PlaceOfCharacter(QStringView text, std::size_t position);

}  // namespace velvarin::ui
