// Reading a text file into a box: the bytes are UTF-8 when they are valid
// UTF-8 and Windows-1252 otherwise, with CR LF or LF between lines. Files
// that cannot be texts, or that are too large to edit in a box, are refused
// with the reason, never read in part.
#pragma once

#include <QString>
#include <QtGlobal>
#include <string_view>

#include "ui/HeldText.h"

namespace velvarin::ui {

// The largest file a box opens.
inline constexpr qint64 kLargestOpenedFile = qint64{64} << 20;  // 64 MiB

enum class FileRefusal {
    None,
    NotAFile,      // a folder, a pipe, a device: reading one could wait for ever
    Unreadable,    // missing, or not ours to read
    TooLarge,      // over kLargestOpenedFile
    HoldsZeroBytes,  // a binary file: a box holds no zero character
};

struct OpenedFile {
    FileRefusal refusal = FileRefusal::None;
    HeldText text;
};

// Reads the file at `path`. Only a regular file is opened, so that a pipe or
// a device cannot hold the window up.
OpenedFile ReadTextFile(const QString& path);

// A file's bytes as a box's text: UTF-8 when they are valid UTF-8 (a leading
// byte-order mark dropped), Windows-1252 otherwise; CR LF becomes LF, a lone
// CR stays.
QString DecodeTextFile(std::string_view bytes);
// The same text held as Windows-1252 bytes where it can be (a UTF-8 file
// whose every character Windows-1252 holds, or a Windows-1252 file), one
// byte a character, else as characters.
HeldText DecodeTextFileHeld(std::string_view bytes);

// What the prompt says when a file is refused.
QString RefusalPrompt(FileRefusal refusal, const QString& path);

}  // namespace velvarin::ui
