// Failures of the command line and of the system calls behind files and the
// terminal, in the program's Spanish.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "error/Error.h"

namespace velvarin::cli {

// A command line the program cannot use (exit status 2), perhaps with a
// hint that says what to try.
class UsageError : public Error {
public:
    explicit UsageError(const std::string& message, std::string hint = "") : Error(message, std::move(hint)) {}
};

// The reason behind an errno value, in Spanish.
std::string DescribeErrno(int error);

// A file name between «», its control characters escaped, so that a failure
// stays on one line whatever the name holds.
std::string Quote(std::string_view name);

// Throws Error("<what>: <reason of error>").
[[noreturn]] void ThrowSystemError(const std::string& what, int error);

}  // namespace velvarin::cli
