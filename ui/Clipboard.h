// What the window puts on the clipboard: a box's whole text, and a generated
// passphrase.
//
// A secret copy (a plain text: whatever does not look encrypted; or a
// passphrase, to the clipboard or to the primary selection) is marked for
// what it is, so that clipboard managers and Windows' clipboard history and
// cloud sync leave it out; and it forgets itself: it is cleared
// kSecretCopySeconds after it was made, and when the window closes, but
// only while the clipboard (or the selection) still holds that very copy
// (the data Velvarin put there, which Qt hands back only while Velvarin
// owns it): a text copied since by anyone else is left alone. Where
// Velvarin also holds the same text as the X11 primary selection (a box's
// text selected whole), that goes with the clipboard's copy. An encrypted
// text is never cleared.
//
// While a secret copy waits to be cleared, the copy button that made it
// says so: its tooltip counts the seconds down, and its accessible
// description tells a screen reader, once, that the copy will be cleared.
#pragma once

#include <QClipboard>
#include <QString>
#include <QStringView>
#include <chrono>

class QAbstractButton;
class QMimeData;

namespace velvarin::ui {

// How long a secret copy stays on the clipboard.
inline constexpr int kSecretCopySeconds = 30;

// The format clipboard managers (Klipper, and others that follow it) read
// before they record an entry; its value "secret" keeps the entry out.
inline constexpr char kPasswordManagerHint[] = "x-kde-passwordManagerHint";
// Windows' own formats, under the names Qt gives a Windows clipboard format:
// any data in the first keeps the entry from clipboard monitors, history and
// sync; a DWORD 0 in the others, from the history and the cloud clipboard.
inline constexpr char kWindowsExcludeFromMonitors[] =
    "application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\"";
inline constexpr char kWindowsCanIncludeInHistory[] =
    "application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\"";
inline constexpr char kWindowsCanUploadToCloud[] = "application/x-qt-windows-mime;value=\"CanUploadToCloudClipboard\"";

// True when `text` has the shape of an encrypted text as the encryption
// writes it: Base64 in lines (LF or CR LF between them) whose bytes are the
// 4-byte length header and exactly the blocks that length needs; or an
// armored age text, its begin line, lines of Base64 and its end line.
bool LooksEncrypted(QStringView text);

// Marks a copy secret for the desktop's clipboard history: Windows', or the
// clipboard managers of the others.
enum class Desktop { Windows, Other };
#ifdef Q_OS_WIN
inline constexpr Desktop kThisDesktop = Desktop::Windows;
#else
inline constexpr Desktop kThisDesktop = Desktop::Other;
#endif
void MarkSecret(QMimeData& data, Desktop desktop = kThisDesktop);

// Replaces the clipboard's contents with a box's `text`: a secret copy
// unless it looks encrypted. `button`, the copy button, shows the countdown.
void CopyBoxText(const QString& text, QAbstractButton* button = nullptr);

// Replaces the clipboard's contents (or, with QClipboard::Selection, the
// primary selection's) with `text` as a secret copy: for a generated
// passphrase.
void CopySecretText(const QString& text, QClipboard::Mode mode = QClipboard::Clipboard,
                    QAbstractButton* button = nullptr);

// Clears at once a secret copy still on the clipboard or in the primary
// selection: the window closes.
void ForgetSecretCopy();

// For tests only: how long a secret copy stays (not a setting of the
// program, which always keeps kSecretCopySeconds).
void SetSecretCopyLifetimeForTests(std::chrono::milliseconds lifetime);

}  // namespace velvarin::ui
