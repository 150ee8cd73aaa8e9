#include <sys/resource.h>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "cli/Cli.h"

namespace velvarin::cli {

void DisableCoreDumps() {
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#ifdef __linux__
    // Also keeps other processes of the same user from attaching to read memory.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

}  // namespace velvarin::cli
