// The runner of CliProcess.h on Windows: velvarin-cli started with
// CreateProcessW on three pipes, its environment given whole.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "CliProcess.h"
#include "cipher/CipherPath.h"
#include "cli/Utf16.h"

namespace velvarin::cli::test {

namespace {

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string(what) + ": error " + std::to_string(GetLastError()));
}

// One argument as the C run-time's parser of the command line reads it back:
// quoted, with backslashes doubled only before a quote.
std::wstring Quoted(const std::wstring& argument) {
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, L'\\');
    return out + L"\"";
}

// The environment block: what Windows needs to run a program, the cipher path
// a test run is forced onto, and the invocation's own variables.
std::wstring EnvironmentBlock(const Environment& environment) {
    std::map<std::wstring, std::wstring> variables;
    for (const char* inherited : {"SystemRoot", "SystemDrive", "TEMP", "TMP", "PATH", kCipherPathVariable}) {
        const std::wstring name = Utf8ToUtf16(inherited);
        if (const wchar_t* value = _wgetenv(name.c_str())) variables[name] = value;
    }
    for (const auto& [name, value] : environment) variables[Utf8ToUtf16(name)] = Utf8ToUtf16(value);
    std::wstring block;
    for (const auto& [name, value] : variables) block += name + L"=" + value + L'\0';
    return block + L'\0';
}

class Handle {
public:
    Handle() = default;
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE* Out() { return &handle_; }
    HANDLE Get() const { return handle_; }
    void Close() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

// A pipe whose end `inherited` (0 read, 1 write) the program gets.
void MakePipe(Handle& read, Handle& write, int inherited) {
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
    Check(CreatePipe(read.Out(), write.Out(), &attributes, 0) != 0, "CreatePipe");
    Check(SetHandleInformation(inherited == 0 ? write.Get() : read.Get(), HANDLE_FLAG_INHERIT, 0) != 0,
          "SetHandleInformation");
}

void ReadToEnd(HANDLE pipe, std::string& sink) {
    char buffer[65536];
    DWORD count = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0) sink.append(buffer, count);
}

}  // namespace

ProcessResult RunProcess(const Invocation& invocation) {
    if (invocation.umask || invocation.fileSizeLimit || !invocation.closed.empty()) {
        throw std::logic_error("umask, size limits and closed standard streams are POSIX's");
    }
    Handle inRead, inWrite, outRead, outWrite, errRead, errWrite;
    MakePipe(inRead, inWrite, 0);
    MakePipe(outRead, outWrite, 1);
    MakePipe(errRead, errWrite, 1);

    std::wstring commandLine = Quoted(Utf8ToUtf16(invocation.program));
    for (const std::string& argument : invocation.args) commandLine += L" " + Quoted(Utf8ToUtf16(argument));
    std::wstring environment = EnvironmentBlock(invocation.environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.Get();
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION process{};
    // No console of its own: as with a program started by a script, there is
    // none to ask a key on.
    Check(CreateProcessW(Utf8ToUtf16(invocation.program).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                         CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW | DETACHED_PROCESS, environment.data(), nullptr,
                         &startup, &process) != 0,
          "CreateProcessW");
    CloseHandle(process.hThread);
    // The program's ends are its alone now: each pipe ends when the program does.
    inRead.Close();
    outWrite.Close();
    errWrite.Close();

    ProcessResult result;
    std::thread writer([&] {
        std::size_t written = 0;
        while (written < invocation.input.size()) {
            DWORD count = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(invocation.input.size() - written, 1 << 20));
            if (!WriteFile(inWrite.Get(), invocation.input.data() + written, chunk, &count, nullptr)) break;
            written += count;
        }
        inWrite.Close();
    });
    std::thread outReader([&] { ReadToEnd(outRead.Get(), result.out); });
    std::thread errReader([&] { ReadToEnd(errRead.Get(), result.err); });
    // Only a hung program takes this long: ended, it closes its pipes.
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(invocation.hangTimeoutMs)) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 255);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    writer.join();
    outReader.join();
    errReader.join();
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    result.exitCode = static_cast<int>(exitCode);
    return result;
}

std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::path(Utf8ToUtf16(utf8)); }

std::string Utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("velvarin-cli-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(path)) {
            path_ = Utf8Of(path);
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace velvarin::cli::test
