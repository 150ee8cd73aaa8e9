/*
 * Sets the core-file size limit to zero on Unix systems and, on Linux, also clears the process's
 * dumpable flag.
 */
#include "platform/Hardening.h"

#if defined(__linux__)
#include <sys/prctl.h>
#endif
#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace velvarin {

void KeepMemoryPrivate() {
#if defined(__unix__) || defined(__APPLE__)
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#endif
#if defined(__linux__)
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

}  // namespace velvarin
