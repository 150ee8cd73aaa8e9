// Hardening of the process that holds a key, for the window and velvarin-cli
// alike.
#pragma once

namespace velvarin {

// Keeps the key out of what each system lets a process shut:
// - Linux: no core dump is written, and no other process of the user may
//   attach to this one or read its memory (one privileged to trace any
//   process still may);
// - other Unix systems: no core dump is written;
// - Windows (HardeningWindows.cpp): no dialog on a crash holds the process,
//   and the key in its memory, alive; libraries load from the system folder
//   only. The user's other processes can still read this one's memory.
void KeepMemoryPrivate();

}  // namespace velvarin
