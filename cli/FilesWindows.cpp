#include "cli/Files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "cli/Utf16.h"

namespace velvarin::cli {

int OpenForReading(const std::string& path) {
    const std::wstring name = Utf8ToUtf16(path);
    const int fd = _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    // A name Windows does not allow (a control character, a "?") names no
    // file: it does not exist.
    if (fd < 0 && errno == EINVAL) errno = ENOENT;
    if (fd < 0 && errno == EACCES) {
        // Windows will not open a folder as a file and says "access denied".
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) errno = EISDIR;
    }
    return fd;
}

bool SameFile(int a, int b) {
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    const auto handleA = reinterpret_cast<HANDLE>(_get_osfhandle(a));
    const auto handleB = reinterpret_cast<HANDLE>(_get_osfhandle(b));
    return GetFileInformationByHandle(handleA, &x) && GetFileInformationByHandle(handleB, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
           x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace velvarin::cli
