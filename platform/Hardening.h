// Hardening of the process that holds a key, for the window and velvarin-cli
// alike.
#pragma once

namespace velvarin {

// Keeps the key out of core dumps: none is written, and no other process of
// the user may attach to this one and read its memory.
void KeepMemoryPrivate();

}  // namespace velvarin
