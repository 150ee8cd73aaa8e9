#include "cli/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velvarin::cli {

namespace {
bool g_wasClosed[3] = {};
}  // namespace

void OpenClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        g_wasClosed[fd] = true;
        // open takes the lowest free number: this one, as those below are
        // open by now.
        open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

bool StandardInputWasClosed() { return g_wasClosed[STDIN_FILENO]; }

bool StandardOutputWasClosed() { return g_wasClosed[STDOUT_FILENO]; }

}  // namespace velvarin::cli
