// The one thing Velvarin keeps between runs: the format last chosen for
// encrypting, in the platform's usual place for settings (QSettings:
// ~/.config/Velvarin/velvarin.conf on Linux, the registry under
// HKEY_CURRENT_USER\Software\Velvarin on Windows). Never a key or a text.
#pragma once

#include "frontend/Format.h"

namespace velvarin::ui {

// The format remembered; Velvarin's own on the very first start, or where
// what is stored names no format this build has.
frontend::Format RememberedFormat();

void RememberFormat(frontend::Format format);

}  // namespace velvarin::ui
