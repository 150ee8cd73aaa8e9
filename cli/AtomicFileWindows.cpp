#include "cli/AtomicFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <string>

#include "cli/SystemError.h"
#include "cli/Utf16.h"
#include "cli/WindowsError.h"

namespace velvarin::cli {

namespace {

// The temporary file to remove when Ctrl+C, Ctrl+Break or the closing of the
// console ends the process. The handler runs on a thread of its own while
// the program goes on, so it only reads what was set before it was added.
wchar_t g_pendingPath[MAX_PATH * 4];

BOOL WINAPI RemovePendingAndEnd(DWORD) {
    DeleteFileW(g_pendingPath);
    return FALSE;  // the next handler, in the end the system's, ends the process
}

void RegisterPending(const std::wstring& path) {
    if (path.size() >= sizeof g_pendingPath / sizeof g_pendingPath[0]) return;
    path.copy(g_pendingPath, path.size());
    g_pendingPath[path.size()] = L'\0';
    SetConsoleCtrlHandler(RemovePendingAndEnd, TRUE);
}

void ClearPending() { SetConsoleCtrlHandler(RemovePendingAndEnd, FALSE); }

// ReplaceFileW wants whole paths.
std::wstring FullPath(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return full;
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path), target_(path) {
    const DWORD attributes = GetFileAttributesW(Utf8ToUtf16(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            throw Error("No se puede escribir " + Quote(path_) + ": es una carpeta");
        }
        // As a read-only file is not written in place, it is not replaced.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            ThrowSystemError("No se puede escribir el archivo " + Quote(path_), EACCES);
        }
    } else if (const DWORD error = GetLastError(); error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        // A device such as NUL or CON has no attributes: written directly.
        OpenDirect();
        return;
    }

    const std::size_t separator = LastSeparator(target_);
    folder_ = separator == std::string::npos ? "." : target_.substr(0, separator);
    const std::string name = separator == std::string::npos ? target_ : target_.substr(separator + 1);
    temporary_ = folder_ + "\\." + name;  // CreateTemporary adds what makes it unique
    CreateTemporary();
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::OpenDirect() {
    fd_ = _wopen(Utf8ToUtf16(path_).c_str(), _O_WRONLY | _O_BINARY | _O_NOINHERIT);
    if (fd_ < 0) ThrowSystemError("No se puede abrir " + Quote(path_), errno);
}

void AtomicFile::CreateTemporary() {
    const std::string stem = temporary_;
    // A name no one else holds: CREATE_NEW fails on one that exists.
    for (unsigned attempt = 0;; ++attempt) {
        temporary_ = stem + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + "-" +
                     std::to_string(attempt) + ".tmp";
        const std::wstring wide = Utf8ToUtf16(temporary_);
        const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
            if (fd_ < 0) {
                CloseHandle(file);
                DeleteFileW(wide.c_str());
                break;
            }
            RegisterPending(wide);
            return;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS && attempt < 100) continue;
        temporary_.clear();
        if (error == ERROR_PATH_NOT_FOUND) {
            throw Error("No se puede crear el archivo " + Quote(path_) + ": no existe la carpeta");
        }
        ThrowWindowsError("No se puede crear el archivo " + Quote(path_), error);
    }
    temporary_.clear();
    ThrowSystemError("No se puede crear el archivo " + Quote(path_), EMFILE);
}

void AtomicFile::Write(std::string_view bytes) { WriteAll(fd_, bytes, "No se puede escribir el archivo " + Quote(path_)); }

void AtomicFile::Commit() {
    const std::string writeFailed = "No se puede escribir el archivo " + Quote(path_);
    const int fd = fd_;
    fd_ = -1;
    if (temporary_.empty()) {
        if (_close(fd) != 0) ThrowSystemError(writeFailed, errno);
        return;
    }
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(fd)))) {
        const DWORD error = GetLastError();
        _close(fd);
        ThrowWindowsError(writeFailed, error);
    }
    if (_close(fd) != 0) ThrowSystemError(writeFailed, errno);
    const std::wstring temporary = FullPath(Utf8ToUtf16(temporary_));
    const std::wstring target = FullPath(Utf8ToUtf16(target_));
    // ReplaceFileW keeps what the old file had besides its bytes (its
    // permissions, its attributes); with no old file there is nothing to
    // keep, and a rename puts the new one in place.
    BOOL replaced = ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                 nullptr);
    if (!replaced && GetLastError() == ERROR_FILE_NOT_FOUND) {
        replaced = MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!replaced) ThrowWindowsError("No se puede sustituir el archivo " + Quote(path_), GetLastError());
    ClearPending();
    temporary_.clear();
}

void AtomicFile::Discard() noexcept {
    if (fd_ >= 0) _close(fd_);
    fd_ = -1;
    if (temporary_.empty()) return;
    DeleteFileW(Utf8ToUtf16(temporary_).c_str());
    ClearPending();
    temporary_.clear();
}

}  // namespace velvarin::cli
