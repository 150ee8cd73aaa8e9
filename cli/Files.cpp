#include "cli/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace velvarin::cli {

int OpenForReading(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int CreateTemporaryFile() {
    const char* folder = std::getenv("TMPDIR");
    const std::string dir = folder != nullptr && *folder != '\0' ? folder : "/tmp";
#ifdef O_TMPFILE
    // O_EXCL: it can never be given a name later.
    const int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string name = dir + "/velvarin-XXXXXX";
    const int named = mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) unlink(name.c_str());
    return named;
}

void WidenPipe([[maybe_unused]] int fd) {
#ifdef F_SETPIPE_SZ  // Linux
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);  // the most an unprivileged process may ask for, by default
#endif
}

bool SameFile(int a, int b) {
    struct stat x {}, y {};
    return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace velvarin::cli
