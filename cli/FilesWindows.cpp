#include "cli/Files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>

#include "cli/Utf16.h"
#include "error/Error.h"
#include "keys/Random.h"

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

int CreateTemporaryFile() {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return -1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::uint8_t random[8];
        try {
            keys::SystemRandomBytes(std::span(random));
        } catch (const Error&) {
            return -1;
        }
        std::wstring name = std::wstring(folder, length) + L"velvarin-";
        for (const std::uint8_t b : random) {
            name += L"0123456789abcdef"[b >> 4];
            name += L"0123456789abcdef"[b & 15];
        }
        name += L".tmp";
        // Shared with nobody, and deleted by the system when closed.
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return -1;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (fd < 0) CloseHandle(file);
        return fd;
    }
    return -1;
}

void WidenPipe(int) {}  // its size is set where the pipe is made

bool SameFile(int a, int b) {
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    const auto handleA = reinterpret_cast<HANDLE>(_get_osfhandle(a));
    const auto handleB = reinterpret_cast<HANDLE>(_get_osfhandle(b));
    return GetFileInformationByHandle(handleA, &x) && GetFileInformationByHandle(handleB, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber && x.nFileIndexHigh == y.nFileIndexHigh &&
           x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace velvarin::cli
