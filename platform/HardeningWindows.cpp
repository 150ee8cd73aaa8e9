#include "platform/Hardening.h"

#include <windows.h>

namespace velvarin {

// Windows has no core dumps to turn off, and other users' processes cannot
// read this one's memory. (The user's own processes can; shutting them out
// would take a security descriptor of the process's own, not set here.)
// What applies:
// - no dialog on a crash or a missing disk, which would hold the process,
//   and the key in its memory, alive until someone answers it;
// - libraries loaded from the system folder only, never from the current
//   folder or the program's, where someone else may have put one.
void KeepMemoryPrivate() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace velvarin
