// Failures of Windows's own calls, in the same Spanish as those of the C
// library's.
#pragma once

#include <string>

namespace velvarin::cli {

// The errno value that says the same as a GetLastError() code, so that
// DescribeErrno words it; EIO for one it has no counterpart for.
int ErrnoOfWindowsError(unsigned long error);

// Throws Error("<what>: <reason of error>") for a GetLastError() code.
[[noreturn]] void ThrowWindowsError(const std::string& what, unsigned long error);

}  // namespace velvarin::cli
