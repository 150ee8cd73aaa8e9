#include "cli/Terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "cipher/AES.h"
#include "cli/SystemError.h"

namespace velvarin::cli {

namespace {

// Signals that would otherwise leave the terminal without echo: those that
// end the process and those that stop it.
constexpr int kSignals[] = {SIGALRM, SIGHUP, SIGINT, SIGPIPE, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

volatile sig_atomic_t g_caughtSignal = 0;

// Only notes the signal: installed without SA_RESTART, it makes the pending
// read return, and the signal is sent again once the terminal is restored.
void NoteSignal(int signal) { g_caughtSignal = signal; }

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
        struct sigaction note {};
        note.sa_handler = NoteSignal;
        sigemptyset(&note.sa_mask);
        note.sa_flags = 0;  // no SA_RESTART: the read must return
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
        while (tcsetattr(fd_, TCSAFLUSH, &quiet) != 0 && errno == EINTR && g_caughtSignal == 0) {
        }
    }
    ~EchoOff() {
        while (tcsetattr(fd_, TCSAFLUSH, &saved_) != 0 && errno == EINTR) {
        }
        RestoreHandlers();
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    void RestoreHandlers() {
        for (std::size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &previous_[i], nullptr);
    }

    int fd_;
    termios saved_{};
    struct sigaction previous_[kSignalCount] {};
};

// Reads up to the end of the line, or until a signal or the end of input.
void ReadLine(int fd, Secret& line) {
    char buffer[256];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR && g_caughtSignal == 0) continue;
        if (count <= 0) break;
        const std::string_view chunk(buffer, static_cast<std::size_t>(count));
        const std::size_t end = chunk.find('\n');
        line.Append(buffer, end == std::string_view::npos ? chunk.size() : end);
        if (end != std::string_view::npos) break;
    }
    SecureWipe(buffer, sizeof buffer);
    // A terminal that does not turn CR into LF leaves the CR behind.
    if (!line.Empty() && line.View().back() == '\r') line.Truncate(line.View().size() - 1);
}

}  // namespace

Secret ReadHiddenLine(std::string_view prompt) {
    const TerminalDevice terminal;
    for (;;) {
        Secret line;
        {
            const EchoOff echoOff(terminal.Fd());
            if (g_caughtSignal == 0) {
                WriteAll(terminal.Fd(), prompt);
                ReadLine(terminal.Fd(), line);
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
