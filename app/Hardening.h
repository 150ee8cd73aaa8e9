#pragma once

namespace velvarin::app {

// Keeps the key out of core dumps: none is written, and no other process of
// the user may attach to this one and read its memory.
void KeepMemoryPrivate();

}  // namespace velvarin::app
