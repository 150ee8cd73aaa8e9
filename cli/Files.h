// Files opened by name, and telling two open files apart, on each system.
#pragma once

#include <string>

namespace velvarin::cli {

// Opens the file named `path` (UTF-8) for reading, not inherited by other
// programs. Returns its descriptor, or -1 with errno set.
int OpenForReading(const std::string& path);

// Creates a file open for reading and writing that no other program can
// open by name and that leaves nothing behind, in the system's folder for
// temporary files ($TMPDIR, else /tmp; on Windows the user's temporary
// folder): on Linux with no name at all, elsewhere under a random name that
// is removed at once (POSIX) or when the file closes (Windows). Returns its
// descriptor, or -1 when none can be made.
int CreateTemporaryFile();

// Gives the pipe `fd` a larger buffer where the system allows it, so that a
// long text crosses it in fewer, larger steps.
void WidenPipe(int fd);

// Whether descriptors `a` and `b` are the same file.
bool SameFile(int a, int b);

}  // namespace velvarin::cli
