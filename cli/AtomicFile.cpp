#include "cli/AtomicFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/SystemError.h"

namespace velvarin::cli {

namespace {

// The temporary file to remove when a signal ends the process. A signal
// handler may only touch plain memory, hence the fixed buffer.
char g_pendingPath[PATH_MAX];
volatile sig_atomic_t g_hasPending = 0;

constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2};
constexpr std::size_t kFatalSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];
struct sigaction g_previous[kFatalSignalCount];

void RemovePendingAndDie(int signal) {
    if (g_hasPending) unlink(g_pendingPath);
    // Blocked while the handler runs, the signal is delivered again, with its
    // default action, as soon as the handler returns.
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Blocks the fatal signals for its lifetime, so that the temporary file and
// its registration come and go together.
class FatalSignalsBlocked {
public:
    FatalSignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : kFatalSignals) sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~FatalSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    FatalSignalsBlocked(const FatalSignalsBlocked&) = delete;
    FatalSignalsBlocked& operator=(const FatalSignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

void RegisterPending(const std::string& path) {
    std::memcpy(g_pendingPath, path.c_str(), path.size() + 1);
    g_hasPending = 1;
    struct sigaction remove {};
    remove.sa_handler = RemovePendingAndDie;
    sigemptyset(&remove.sa_mask);
    for (const int s : kFatalSignals) sigaddset(&remove.sa_mask, s);
    for (std::size_t i = 0; i < kFatalSignalCount; ++i) {
        sigaction(kFatalSignals[i], nullptr, &g_previous[i]);
        if (g_previous[i].sa_handler != SIG_IGN) sigaction(kFatalSignals[i], &remove, nullptr);
    }
}

void ClearPending() {
    g_hasPending = 0;
    for (std::size_t i = 0; i < kFatalSignalCount; ++i) sigaction(kFatalSignals[i], &g_previous[i], nullptr);
}

mode_t CurrentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Makes the rename itself durable. Some file systems cannot sync a folder;
// the file is in place by then either way.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The file a symbolic link that points to nothing (yet) would point to, so
// that it is created there and the link stays; `path` itself when it is no
// link.
std::string DanglingLinkTarget(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {  // as many as the system follows
        struct stat link {};
        if (lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return target;
        char buffer[PATH_MAX];
        const ssize_t n = readlink(target.c_str(), buffer, sizeof buffer);
        if (n < 0 || static_cast<std::size_t>(n) == sizeof buffer) return target;
        const std::string pointed(buffer, static_cast<std::size_t>(n));
        const std::size_t slash = target.rfind('/');
        target = pointed.starts_with('/') || slash == std::string::npos ? pointed : target.substr(0, slash + 1) + pointed;
    }
    return target;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path), target_(path) {
    struct stat info {};
    const bool replacing = stat(path.c_str(), &info) == 0;
    if (replacing) {
        if (S_ISDIR(info.st_mode)) throw Error("No se puede escribir " + Quote(path_) + ": es una carpeta");
        if (!S_ISREG(info.st_mode)) {
            OpenDirect();
            return;
        }
        // As the shell's ">" would: a file the user may not write is not
        // replaced, though its folder would let it be renamed over.
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
            ThrowSystemError("No se puede escribir el archivo " + Quote(path_), errno);
        }
        struct stat link {};
        if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
            const std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
            if (resolved) target_ = resolved.get();
        }
    } else if (errno != ENOENT) {
        ThrowSystemError("No se puede crear el archivo " + Quote(path_), errno);
    } else {
        target_ = DanglingLinkTarget(path);
    }

    const std::size_t slash = target_.rfind('/');
    folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : target_.substr(0, slash);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    temporary_ = folder_ + "/." + name + ".XXXXXX";
    CreateTemporary();

    // From here on a failure must remove the temporary file: the destructor
    // does not run for a constructor that throws.
    try {
        if (replacing && fchown(fd_, info.st_uid, info.st_gid) != 0) {
            // Only a privileged process may give a file away; keeping the
            // permissions below is what matters.
        }
        const mode_t mode = replacing ? info.st_mode & 07777 : 0600 & ~CurrentUmask();
        if (fchmod(fd_, mode) != 0) ThrowSystemError("No se puede crear el archivo " + Quote(path_), errno);
    } catch (...) {
        Discard();
        throw;
    }
}

AtomicFile::~AtomicFile() { Discard(); }

void AtomicFile::OpenDirect() {
    fd_ = open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) ThrowSystemError("No se puede abrir " + Quote(path_), errno);
}

void AtomicFile::CreateTemporary() {
    if (temporary_.size() >= sizeof g_pendingPath) {
        ThrowSystemError("No se puede crear el archivo " + Quote(path_), ENAMETOOLONG);
    }
    const FatalSignalsBlocked blocked;
    fd_ = mkostemp(temporary_.data(), O_CLOEXEC);  // mode 0600, a name no one else holds
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        if (error == ENOENT) throw Error("No se puede crear el archivo " + Quote(path_) + ": no existe la carpeta");
        ThrowSystemError("No se puede crear el archivo " + Quote(path_), error);
    }
    RegisterPending(temporary_);
}

void AtomicFile::Write(std::string_view bytes) { WriteAll(fd_, bytes, "No se puede escribir el archivo " + Quote(path_)); }

void AtomicFile::Commit() {
    const std::string writeFailed = "No se puede escribir el archivo " + Quote(path_);
    if (temporary_.empty()) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) ThrowSystemError(writeFailed, errno);
        return;
    }
    if (fsync(fd_) != 0) ThrowSystemError(writeFailed, errno);
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) ThrowSystemError(writeFailed, errno);
    {
        const FatalSignalsBlocked blocked;
        if (rename(temporary_.c_str(), target_.c_str()) != 0) {
            ThrowSystemError("No se puede sustituir el archivo " + Quote(path_), errno);
        }
        ClearPending();
        temporary_.clear();
    }
    SyncFolder(folder_);
}

void AtomicFile::Discard() noexcept {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (temporary_.empty()) return;
    const FatalSignalsBlocked blocked;
    unlink(temporary_.c_str());
    ClearPending();
    temporary_.clear();
}

}  // namespace velvarin::cli
