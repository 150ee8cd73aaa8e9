#include "cli/StandardStreams.h"

#include <fcntl.h>
#include <io.h>

namespace velvarin::cli {

namespace {
bool g_wasClosed[3] = {};
}  // namespace

// A program started without a standard stream has no handle behind its
// descriptor: NUL takes its place. All three then carry bytes as they are,
// with no CR LF translation and no end of file at a Ctrl+Z.
void OpenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) < 0) {
            g_wasClosed[fd] = true;
            const int nul = _wopen(L"NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
            if (nul >= 0 && nul != fd) {
                _dup2(nul, fd);
                _close(nul);
            }
        }
        _setmode(fd, _O_BINARY);
    }
}

bool StandardInputWasClosed() { return g_wasClosed[0]; }

bool StandardOutputWasClosed() { return g_wasClosed[1]; }

}  // namespace velvarin::cli
