// Saving a box's text to a file.
#pragma once

#include <QString>
#include <string_view>

namespace velvarin::ui {

// Makes `bytes` the whole content of the file at `path`, replacing a file of
// that name. The bytes go to a new file beside it that takes the name only
// once all of them are on disk: a failure leaves no partly written file, and
// the old content survives it.
// Fails with EFCreateError ("Cannot create file <path>") when the file
// cannot be created there, and with EWriteError ("Stream write error") when
// the bytes cannot all be written.
void WriteTextFile(const QString& path, std::string_view bytes);

}  // namespace velvarin::ui
