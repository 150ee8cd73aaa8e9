#include "cli/Terminal.h"

#include <windows.h>

#include <string>

#include "cli/Utf16.h"
#include "cli/WindowsError.h"

namespace velvarin::cli {

namespace {

// The console's input mode before the question, for the handler of Ctrl+C
// and the like to put back before the process ends.
HANDLE g_consoleInput = INVALID_HANDLE_VALUE;
DWORD g_savedMode = 0;

BOOL WINAPI RestoreModeAndEnd(DWORD) {
    SetConsoleMode(g_consoleInput, g_savedMode);
    return FALSE;  // the next handler, in the end the system's, ends the process
}

// The console of the process, as /dev/tty is on POSIX: there even when the
// standard streams are files or pipes.
class ConsoleHandle {
public:
    explicit ConsoleHandle(const wchar_t* name)
        : handle_(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr)) {
        DWORD mode = 0;
        if (handle_ == INVALID_HANDLE_VALUE || !GetConsoleMode(handle_, &mode)) {
            if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
            throw ENoTerminal();
        }
    }
    ~ConsoleHandle() { CloseHandle(handle_); }
    ConsoleHandle(const ConsoleHandle&) = delete;
    ConsoleHandle& operator=(const ConsoleHandle&) = delete;
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

// Echo off for its lifetime: whole lines, Ctrl+C still ending the process
// (with the mode put back first).
class EchoOff {
public:
    explicit EchoOff(HANDLE input) : input_(input) {
        if (!GetConsoleMode(input_, &saved_)) ThrowWindowsError("No se puede usar el terminal", GetLastError());
        g_consoleInput = input_;
        g_savedMode = saved_;
        SetConsoleCtrlHandler(RestoreModeAndEnd, TRUE);
        const DWORD quiet = (saved_ | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~DWORD{ENABLE_ECHO_INPUT};
        if (!SetConsoleMode(input_, quiet)) {
            const DWORD error = GetLastError();
            SetConsoleCtrlHandler(RestoreModeAndEnd, FALSE);
            ThrowWindowsError("No se puede usar el terminal", error);
        }
    }
    ~EchoOff() {
        SetConsoleMode(input_, saved_);
        SetConsoleCtrlHandler(RestoreModeAndEnd, FALSE);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    HANDLE input_;
    DWORD saved_ = 0;
};

void Show(HANDLE output, std::wstring_view text) {
    DWORD written = 0;
    WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Reads up to the end of the line or of input, in UTF-16, wiped as it goes.
SecretBytes ReadLine(HANDLE input) {
    SecretArray<wchar_t, 1024> line;
    std::size_t size = 0;
    SecretArray<wchar_t, 256> buffer;
    for (;;) {
        DWORD count = 0;
        if (!ReadConsoleW(input, buffer.Data(), static_cast<DWORD>(buffer.Size()), &count, nullptr) || count == 0) break;
        const std::wstring_view chunk(buffer.Data(), count);
        const std::size_t end = chunk.find(L'\n');
        const std::wstring_view part = chunk.substr(0, end);
        // Only a key's first 32 bytes count: a longer line is cut, not refused.
        const std::size_t room = line.Size() - size;
        const std::size_t taken = part.size() < room ? part.size() : room;
        part.copy(line.Data() + size, taken);
        size += taken;
        if (end != std::wstring_view::npos) break;
    }
    if (size > 0 && line[size - 1] == L'\r') --size;
    return Utf16ToUtf8Secret(std::wstring_view(line.Data(), size));
}

}  // namespace

SecretBytes ReadHiddenLine(std::string_view prompt) {
    const ConsoleHandle input(L"CONIN$");
    const ConsoleHandle output(L"CONOUT$");
    const EchoOff echoOff(input.Get());
    Show(output.Get(), Utf8ToUtf16(prompt));
    SecretBytes line = ReadLine(input.Get());
    Show(output.Get(), L"\r\n");  // the typed line end was not echoed either
    return line;
}

}  // namespace velvarin::cli
