// Files opened by name, and telling two open files apart, on each system.
#pragma once

#include <string>

namespace velvarin::cli {

// Opens the file named `path` (UTF-8) for reading, not inherited by other
// programs. Returns its descriptor, or -1 with errno set.
int OpenForReading(const std::string& path);

// Whether descriptors `a` and `b` are the same file.
bool SameFile(int a, int b);

}  // namespace velvarin::cli
