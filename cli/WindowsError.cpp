/*
 * Maps Windows error codes onto errno values, so that Windows failures are worded and thrown
 * through ThrowSystemError just as C library failures are.
 */
#include "cli/WindowsError.h"

#include <windows.h>

#include <cerrno>

#include "cli/SystemError.h"

namespace velvarin::cli {

// Several codes share one errno. For example, ERROR_SHARING_VIOLATION and ERROR_WRITE_PROTECT both
// give EACCES, and any code not listed gives EIO.
int ErrnoOfWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_INVALID_NAME: return ENOENT;  // no file can have a name Windows does not allow
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT: return EACCES;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_BUSY: return EBUSY;
        default: return EIO;
    }
}

void ThrowWindowsError(const std::string& what, unsigned long error) { ThrowSystemError(what, ErrnoOfWindowsError(error)); }

}  // namespace velvarin::cli
