// What the window puts on the clipboard: a box's whole text, and, when that
// text is not an encrypted text (so a plain text, the secret side), the hint
// that clipboard managers honour to keep it out of their history; and a
// generated passphrase, always with that hint.
#pragma once

#include <QClipboard>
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

// Replaces the clipboard's contents (or, with QClipboard::Selection, the
// primary selection's) with `text`, marked secret.
void CopySecretText(const QString& text, QClipboard::Mode mode = QClipboard::Clipboard);

}  // namespace velvarin::ui
