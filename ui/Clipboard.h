// What the window puts on the clipboard: a box's whole text, and, when that
// text is not an encrypted text (so a plain text, the secret side), the hint
// that clipboard managers honour to keep it out of their history.
#pragma once

#include <QString>
#include <QStringView>

namespace velvarin::ui {

// The format clipboard managers (Klipper, and others that follow it) read
// before they record an entry; its value "secret" keeps the entry out.
inline constexpr char kPasswordManagerHint[] = "x-kde-passwordManagerHint";

// True when `text` has the shape of an encrypted text as the encryption
// writes it: Base64 in lines (LF or CR LF between them) whose bytes are the
// 4-byte length header and exactly the blocks that length needs.
bool LooksEncrypted(QStringView text);

// Replaces the clipboard's contents with `text`, marked secret unless it
// looks encrypted.
void CopyBoxText(const QString& text);

}  // namespace velvarin::ui
