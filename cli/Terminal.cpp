#include "cli/Terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "cli/SystemError.h"

namespace velvarin::cli {

namespace {

// Signals that would otherwise leave the terminal without echo: those that
// end the process and those that stop it.
constexpr int kSignals[] = {SIGALRM, SIGHUP, SIGINT, SIGPIPE, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

volatile sig_atomic_t g_caughtSignal = 0;
// The write end of a pipe that the read waits on beside the terminal, so
// that a signal arriving just before the wait still ends it.
volatile sig_atomic_t g_wakeFd = -1;

// Only notes the signal and wakes the read; the signal is sent again once the
// terminal is restored.
void NoteSignal(int signal) {
    g_caughtSignal = signal;
    if (g_wakeFd >= 0) {
        const int savedErrno = errno;
        [[maybe_unused]] const ssize_t ignored = write(g_wakeFd, "!", 1);
        errno = savedErrno;
    }
}

bool StopsTheProcess(int signal) { return signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU; }

void WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR && g_caughtSignal == 0) continue;
            return;  // the prompt is a courtesy; the read decides
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

class TerminalDevice {
public:
    TerminalDevice() : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (fd_ < 0) throw ENoTerminal();
    }
    ~TerminalDevice() { close(fd_); }
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// Echo off and the signal handlers in place for its lifetime; both restored
// by the destructor.
class EchoOff {
public:
    explicit EchoOff(int fd) : fd_(fd) {
        g_caughtSignal = 0;
        if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) ThrowSystemError("No se puede usar el terminal", errno);
        g_wakeFd = wake_[1];
        struct sigaction note {};
        note.sa_handler = NoteSignal;
        sigemptyset(&note.sa_mask);
        note.sa_flags = 0;  // no SA_RESTART: a call the signal interrupts must return
        for (std::size_t i = 0; i < kSignalCount; ++i) {
            sigaction(kSignals[i], nullptr, &previous_[i]);
            // A signal the caller ignores stays ignored.
            if (previous_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &note, nullptr);
        }
        if (tcgetattr(fd_, &saved_) != 0) {
            const int error = errno;
            RestoreHandlers();
            ThrowSystemError("No se puede usar el terminal", error);
        }
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        // Flushing drops anything typed before the question, which would echo.
        // A background process gets SIGTTOU here instead, and stops before
        // it changes anything.
        for (;;) {
            if (tcsetattr(fd_, TCSAFLUSH, &quiet) == 0) {
                changed_ = true;
                break;
            }
            if (errno != EINTR || g_caughtSignal != 0) break;
        }
    }
    ~EchoOff() {
        // With the signals held back, restoring cannot be cut short, and one
        // that comes now finds the caller's handlers and a restored terminal.
        sigset_t held;
        sigset_t previousMask;
        sigemptyset(&held);
        for (const int s : kSignals) sigaddset(&held, s);
        sigprocmask(SIG_BLOCK, &held, &previousMask);
        while (changed_ && tcsetattr(fd_, TCSAFLUSH, &saved_) != 0 && errno == EINTR) {
        }
        RestoreHandlers();
        sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

    int WakeFd() const { return wake_[0]; }

private:
    void RestoreHandlers() {
        for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
        g_wakeFd = -1;
        close(wake_[0]);
        close(wake_[1]);
    }

    int fd_;
    int wake_[2] = {-1, -1};
    bool changed_ = false;
    termios saved_{};
    struct sigaction previous_[kSignalCount] {};
};

// Reads up to the end of the line, or until a signal or the end of input.
void ReadLine(int fd, int wakeFd, SecretBytes& line) {
    SecretArray<char, 256> buffer;
    while (g_caughtSignal == 0) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (g_caughtSignal != 0) break;
        // In canonical mode the terminal is readable once a whole line (or
        // the end of input) is there, so this read does not wait.
        const ssize_t count = read(fd, buffer.Data(), buffer.Size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        const std::string_view chunk(buffer.Data(), static_cast<std::size_t>(count));
        const std::size_t end = chunk.find('\n');
        line.Append(buffer.Data(), end == std::string_view::npos ? chunk.size() : end);
        if (end != std::string_view::npos) break;
    }
    // A terminal that does not turn CR into LF leaves the CR behind.
    if (!line.Empty() && line.View().back() == '\r') line.Resize(line.Size() - 1);
}

}  // namespace

SecretBytes ReadHiddenLine(std::string_view prompt) {
    const TerminalDevice terminal;
    for (;;) {
        SecretBytes line;
        {
            const EchoOff echoOff(terminal.Fd());
            if (g_caughtSignal == 0) {
                WriteAll(terminal.Fd(), prompt);
                ReadLine(terminal.Fd(), echoOff.WakeFd(), line);
                // The typed line end was not echoed either.
                WriteAll(terminal.Fd(), "\n");
            }
        }
        const int signal = g_caughtSignal;
        if (signal == 0) return line;
        // The terminal is as it was and the caller's handlers are back: let
        // the signal do what it would have done.
        kill(getpid(), signal);
        if (!StopsTheProcess(signal)) {
            throw Error("Se ha interrumpido la lectura de la clave");
        }
        // Stopped and continued: ask again from the start.
    }
}

}  // namespace velvarin::cli
