// Asking for a key on the terminal without showing it.
#pragma once

#include <string_view>

#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin::cli {

// There is no controlling terminal to ask on.
class ENoTerminal : public Error {
public:
    ENoTerminal() : Error("no hay terminal") {}
};

// Shows `prompt` on the controlling terminal (/dev/tty) and reads one line
// with echo off; the line end is not part of the result. The terminal's
// settings come back on every way out: on return, on an exception, and when
// a signal arrives while the line is being typed (the signal then takes its
// usual course; after a stop and continue the question starts again).
SecretBytes ReadHiddenLine(std::string_view prompt);

}  // namespace velvarin::cli
