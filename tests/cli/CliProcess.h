// Runs velvarin-cli as a real process: on pipes, or on a pseudo-terminal.
// CliProcess.cpp does so on POSIX; on Windows CliProcessWindows.cpp runs it
// on pipes alone (no pseudo-terminal, no umask, no size limit, no closed
// streams: a test that asks for one of those fails there).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velvarin::cli::test {

inline constexpr const char* kCliPath = VELVARIN_CLI_PATH;

using Environment = std::map<std::string, std::string>;

// The environment that gives velvarin-cli `key`, as scripts give it.
inline Environment KeyInEnvironment(const std::string& key) { return {{"VELVARIN_CLAVE", key}}; }

// The key most tests encrypt with, and the environment that gives it.
inline const std::string kTestKey = "secreta";
inline const Environment kKeyInEnvironment = KeyInEnvironment(kTestKey);

// velvarin-cli's exit statuses other than 0: a failure, a command line it
// cannot use, and a text written in spite of a failed check (--forzar).
inline constexpr int kFailure = 1;
inline constexpr int kUsage = 2;
inline constexpr int kForced = 3;

// Generous: only a hung program ever reaches it.
inline constexpr int kHangTimeoutMs = 30000;

// One run of a program: what it is given.
struct Invocation {
    std::vector<std::string> args;  // after the program name
    std::string input;              // all of standard input
    Environment environment;        // the whole environment, besides PATH
    std::string program = kCliPath;
    std::optional<mode_t> umask;
    std::optional<std::uint64_t> fileSizeLimit;  // RLIMIT_FSIZE, in bytes
    std::vector<int> closed;  // of standard input, output and error: closed when the program starts
    // How long the program may go without a sign of life before it counts as
    // hung and is killed.
    int hangTimeoutMs = kHangTimeoutMs;
};

struct ProcessResult {
    int exitCode = -1;  // -1 when a signal ended the process
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs the program in a session of its own, so that it has no controlling
// terminal: a test never waits for someone to type a key.
ProcessResult RunProcess(const Invocation& invocation);

ProcessResult RunCli(std::vector<std::string> args, std::string input = {}, Environment environment = {});

// What velvarin-cli writes on standard error for a failure: its line, and
// the line of its hint when it has one.
std::string FailureLines(const std::string& message, const std::string& hint = "");

// Standard error without cifrar's warning of a weak key (its two lines):
// most tests' keys are weak on purpose ("secreta"), and what they check is
// the rest. KeyCommandsTest checks the warning itself.
std::string WithoutWeakKeyWarning(const std::string& err);

// The hints of a text that fails a check after it was deciphered.
inline const std::string kWrongKeyHint =
    "compruebe la clave, que distingue may\xC3\xBAsculas y acentos; con --forzar se escribe de todos modos lo que "
    "se pueda descifrar";
inline const std::string kDamagedHint =
    "compruebe que el texto cifrado est\xC3\xA1 entero y es uno solo; con --forzar se escribe de todos modos lo que "
    "se pueda descifrar";

inline const std::string kNotBase64Hint =
    "un texto cifrado solo tiene letras de la A a la Z, may\xC3\xBAsculas y min\xC3\xBAsculas, cifras, "
    "\xC2\xAB+\xC2\xBB, \xC2\xAB/\xC2\xBB y, al final, \xC2\xAB=\xC2\xBB";

// A UTF-8 name as the system's file functions take it, and back: bytes as
// they are on POSIX, UTF-16 on Windows. Each runner defines them.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// A fresh folder, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& content) const;  // returns the path
    std::string Read(const std::string& name) const;
    // The names in the folder, sorted; hidden ones included.
    std::vector<std::string> Names() const;

private:
    std::string path_;
};

// velvarin-cli (or another program) with a pseudo-terminal as its
// controlling terminal and its standard streams.
class TerminalSession {
public:
    TerminalSession(std::vector<std::string> args, Environment environment = {},
                    const std::string& program = kCliPath);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Reads what the program shows until `text` appears after what earlier
    // calls consumed; false if the program ends first (or hangs).
    bool WaitFor(const std::string& text);
    void Type(const std::string& text);
    // Whether the terminal echoes what is typed, as the program left it.
    bool EchoOn() const;
    pid_t Pid() const { return pid_; }
    // Waits for the end and returns the status; `out` holds everything shown.
    ProcessResult Finish();
    const std::string& Transcript() const { return transcript_; }

private:
    bool ReadSome(int timeoutMs);

    int master_ = -1;
    int slave_ = -1;  // kept open, so the terminal outlives the program
    pid_t pid_ = -1;
    std::string transcript_;
    std::size_t consumed_ = 0;
};

}  // namespace velvarin::cli::test
