/*
 * Runs a program as a child process for tests, either on three pipes or on a pseudo-terminal, and
 * collects its output and exit status. Argv builds the argument and environment arrays before
 * fork, so the child only switches streams and signals before execve. RunProcess serves all three
 * pipes from one poll loop and kills a program that stays silent for hangTimeoutMs.
 * TerminalSession keeps what the terminal shows in a transcript that WaitFor scans forward, while
 * PipeSession gathers output on two threads that share a mutex and condition variable with its
 * waiters. A session's Finish or destructor reaps the child.
 */
#include "CliProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cipher/CipherPath.h"

namespace velvarin::cli::test {

namespace {

struct Argv {
    explicit Argv(const std::string& program, const std::vector<std::string>& args, const Environment& environment) {
        strings.push_back(program);
        strings.insert(strings.end(), args.begin(), args.end());
        // The environment starts from PATH alone, so nothing else of the test process's
        // environment reaches the program; a name given again in `environment` adds a second entry
        // rather than replacing the first.
        envStrings.push_back("PATH=/usr/bin:/bin");
        // The cipher path a test run is forced onto holds for the program too.
        if (const char* path = std::getenv(kCipherPathVariable)) envStrings.push_back(std::string(kCipherPathVariable) + "=" + path);
        for (const auto& [name, value] : environment) envStrings.push_back(name + "=" + value);
        // Pointers are taken only after every push_back, because growing `strings` can move short
        // strings and invalidate earlier data() pointers.
        for (auto& s : strings) argv.push_back(s.data());
        argv.push_back(nullptr);
        for (auto& s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);
    }
    std::vector<std::string> strings, envStrings;
    std::vector<char*> argv, envp;
};

void Check(bool ok, const char* what) {
    // errno is read when this runs, so it must be called right after the failing call.
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

ProcessResult StatusToResult(int status) {
    ProcessResult result;
    // A signalled process leaves exitCode at the ProcessResult default of -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

// The test process ignores SIGPIPE (a program may close its input early);
// the program under test must start with the usual dispositions.
void ResetSignalsInChild() {
    // An ignored signal stays ignored across execve, and the mask is inherited too, so both must
    // be reset here.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Runs during static initialisation, so a write to a program that closed its input fails with
// EPIPE instead of killing the test process.
[[maybe_unused]] const bool kIgnoreSigpipe = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
}();

// This side's ends of a program's three standard streams.
struct PipeEnds {
    int input = -1;  // to write to
    int output = -1, error = -1;  // to read from
};

// Starts the program in a session of its own on three new pipes; `prepare`
// runs in the child just before the program starts.
pid_t StartOnPipes(Argv& argv, PipeEnds& ends, const std::function<void()>& prepare = {}) {
    int in[2], out[2], err[2];
    // O_CLOEXEC keeps these ends out of any program started later; dup2 clears the flag on the
    // copies at 0, 1 and 2, so only those survive execve.
    Check(pipe2(in, O_CLOEXEC) == 0 && pipe2(out, O_CLOEXEC) == 0 && pipe2(err, O_CLOEXEC) == 0, "pipe");
    const pid_t pid = fork();
    Check(pid >= 0, "fork");
    if (pid == 0) {
        // A new session has no controlling terminal, so the program cannot prompt on one.
        setsid();
        ResetSignalsInChild();
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        if (prepare) prepare();
        execve(argv.argv[0], argv.argv.data(), argv.envp.data());
        // Only reached when execve fails: the parent sees exit code 127.
        _exit(127);
    }
    // Without closing the child's ends here, the parent's own copies would keep the pipes open and
    // reads would never see end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    ends = {in[1], out[0], err[0]};
    return pid;
}

}  // namespace

ProcessResult RunProcess(const Invocation& invocation) {
    Argv argv(invocation.program, invocation.args, invocation.environment);
    PipeEnds ends;
    // `prepare` runs after dup2, so closing 0, 1 or 2 here closes the program's own standard
    // streams; the file size limit sets both the soft and hard limits.
    const pid_t pid = StartOnPipes(argv, ends, [&invocation] {
        for (const int fd : invocation.closed) close(fd);
        if (invocation.umask) umask(*invocation.umask);
        if (invocation.fileSizeLimit) {
            const rlimit limit{*invocation.fileSizeLimit, *invocation.fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    });

    std::size_t written = 0;
    int inFd = ends.input;
    // Empty input is closed at once, so the program sees end of file on its first read. Otherwise
    // the write end is made non-blocking, so a full pipe cannot block this loop while the program
    // waits for its output to be read.
    if (invocation.input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    ProcessResult result;
    std::string* sinks[] = {&result.out, &result.err};
    int outFds[] = {ends.output, ends.error};
    while (outFds[0] >= 0 || outFds[1] >= 0 || inFd >= 0) {
        // poll ignores negative descriptors, so a stream already closed stays in the array
        // harmlessly.
        pollfd fds[3] = {{outFds[0], POLLIN, 0}, {outFds[1], POLLIN, 0}, {inFd, POLLOUT, 0}};
        const int ready = poll(fds, 3, invocation.hangTimeoutMs);
        // The timeout restarts on every poll call, so it measures time without any activity; the
        // loop then ends and the streams still open are closed below.
        if (ready == 0) {
            kill(pid, SIGKILL);
            break;
        }
        if (ready < 0 && errno == EINTR) continue;
        Check(ready > 0, "poll");
        for (int i = 0; i < 2; ++i) {
            // POLLHUP and POLLERR also land here; the read then returns 0 or fails, and either way
            // that stream is closed.
            if (fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = read(outFds[i], buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(outFds[i]);
                outFds[i] = -1;
            }
        }
        if (fds[2].revents != 0) {
            const ssize_t n = write(inFd, invocation.input.data() + written, invocation.input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // A failed write, such as EPIPE from a program that closed its input, drops the rest
            // of the input.
            if (n < 0 || written == invocation.input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    for (const int fd : {outFds[0], outFds[1], inFd}) {
        if (fd >= 0) close(fd);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Only the status fields are copied, because out and err were already gathered into `result`.
    const ProcessResult ended = StatusToResult(status);
    result.exitCode = ended.exitCode;
    result.signal = ended.signal;
    return result;
}

// On POSIX a path holds bytes, so the UTF-8 text passes through unchanged.
std::filesystem::path PathOf(const std::string& utf8) { return utf8; }

std::string Utf8Of(const std::filesystem::path& path) { return path.string(); }

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velvarin-cli-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the name of the created
    // folder.
    Check(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    path_ = pattern;
}

TerminalSession::TerminalSession(std::vector<std::string> args, Environment environment, const std::string& program) {
    Argv argv(program, args, environment);
    Check(openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0, "openpty");
    // The child closes the master itself; this flag keeps it out of programs started later by the
    // test process.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    pid_ = fork();
    Check(pid_ >= 0, "fork");
    if (pid_ == 0) {
        close(master_);
        ResetSignalsInChild();
        // Exit code 126 tells a failed login_tty apart from a failed execve (127).
        if (login_tty(slave_) != 0) _exit(126);  // new session, the terminal as its controlling one
        execve(argv.argv[0], argv.argv.data(), argv.envp.data());
        _exit(127);
    }
}

TerminalSession::~TerminalSession() {
    // A session not yet finished is killed and reaped; Finish sets pid_ to -1 to skip this.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(slave_);
}

bool TerminalSession::ReadSome(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    const int ready = poll(&fd, 1, timeoutMs);
    // Returns false on timeout, a failed poll, or a read of 0 or less; each call appends at most
    // 4096 bytes.
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    transcript_.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool TerminalSession::WaitFor(const std::string& text) {
    for (;;) {
        // Searching from consumed_ means each match lies past the last one: with transcript "ab
        // ab", two WaitFor("ab") calls find offsets 0 and 3, leaving consumed_ at 5.
        const std::size_t found = transcript_.find(text, consumed_);
        if (found != std::string::npos) {
            consumed_ = found + text.size();
            return true;
        }
        if (!ReadSome(kHangTimeoutMs)) return false;
    }
}

void TerminalSession::Type(const std::string& text) {
    // A partial write counts as a failure and throws.
    Check(write(master_, text.data(), text.size()) == static_cast<ssize_t>(text.size()), "write to terminal");
}

bool TerminalSession::EchoOn() const {
    termios settings{};
    // The slave shares its attributes with the program's terminal, so this sees what the program
    // set with tcsetattr.
    Check(tcgetattr(slave_, &settings) == 0, "tcgetattr");
    return (settings.c_lflag & ECHO) != 0;
}

ProcessResult TerminalSession::Finish() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    // Since slave_ stays open, output the program wrote before exiting is still buffered on the
    // master; reading with timeout 0 drains it.
    while (ReadSome(0)) {
    }
    ProcessResult result = StatusToResult(status);
    // `out` holds the whole transcript, including text earlier WaitFor calls consumed; err stays
    // empty because the terminal merges both streams.
    result.out = transcript_;
    return result;
}

// What the program writes to its standard output and error, gathered by a
// thread each.
struct PipeSession::Streams {
    std::mutex mutex;
    std::condition_variable grown;
    std::string out, err;
    // Each Gather thread decrements this under the mutex when its stream ends.
    int open = 2;  // streams not yet at their end
    std::thread threads[2];

    // `sink` is a member pointer, so one function serves both out and err.
    void Gather(int fd, std::string Streams::*sink) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            // Appending under the lock and notifying after each chunk lets waiters see every
            // growth; an error other than EINTR ends the stream like end of file.
            const std::lock_guard lock(mutex);
            if (n <= 0) {
                --open;
                grown.notify_all();
                break;
            }
            (this->*sink).append(buffer, static_cast<std::size_t>(n));
            grown.notify_all();
        }
        close(fd);
    }

    template <class Done>
    bool WaitUntil(Done done) {
        std::unique_lock lock(mutex);
        // The wait lasts kHangTimeoutMs in total. It also stops once both streams have ended; the
        // final done() then tells an ended program apart from a met condition.
        return grown.wait_for(lock, std::chrono::milliseconds(kHangTimeoutMs), [&] { return done() || open == 0; }) &&
               done();
    }
};

PipeSession::PipeSession(std::vector<std::string> args, Environment environment) : streams_(new Streams) {
    Argv argv(kCliPath, args, environment);
    PipeEnds ends;
    pid_ = StartOnPipes(argv, ends);
    input_ = ends.input;
    // Each thread owns its descriptor and closes it; streams_ must outlive the threads, which the
    // destructor and Finish join.
    streams_->threads[0] = std::thread(&Streams::Gather, streams_.get(), ends.output, &Streams::out);
    streams_->threads[1] = std::thread(&Streams::Gather, streams_.get(), ends.error, &Streams::err);
}

PipeSession::~PipeSession() {
    if (pid_ > 0) {
        // Killing first lets both streams reach end of file, so the joins below cannot block on a
        // live program.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (input_ >= 0) close(input_);
    for (std::thread& thread : streams_->threads) {
        if (thread.joinable()) thread.join();
    }
}

void PipeSession::Write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(input_, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        // Loops over partial writes; a program that closed its input makes this throw, since
        // SIGPIPE is ignored.
        Check(n > 0, "write to the program");
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool PipeSession::WaitForOutput(std::size_t bytes) {
    // `bytes` counts all output since the start, not output since the last call.
    return streams_->WaitUntil([&] { return streams_->out.size() >= bytes; });
}

bool PipeSession::WaitForError(const std::string& text) {
    return streams_->WaitUntil([&] { return streams_->err.find(text) != std::string::npos; });
}

void PipeSession::CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

ProcessResult PipeSession::Gathered() const {
    // A snapshot taken under the lock while the threads may still append; exitCode stays -1.
    const std::lock_guard lock(streams_->mutex);
    ProcessResult result;
    result.out = streams_->out;
    result.err = streams_->err;
    return result;
}

ProcessResult PipeSession::Finish() {
    // Closing input first lets a program that reads to end of file finish; the threads are joined
    // before their strings are moved out.
    CloseInput();
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    for (std::thread& thread : streams_->threads) thread.join();
    ProcessResult result = StatusToResult(status);
    result.out = std::move(streams_->out);
    result.err = std::move(streams_->err);
    return result;
}

}  // namespace velvarin::cli::test
