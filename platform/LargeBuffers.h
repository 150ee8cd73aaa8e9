// Large buffers written for the first time.
//
// On Linux a fresh page costs its first touch: about 10 µs for each 4 KiB on
// virtual machines, more than writing a whole result. Backed by 2 MiB pages
// instead, a result of tens of MiB costs a few milliseconds, not hundreds.
#pragma once

#include <cstddef>

namespace velvarin {

// Asks the system to back `size` bytes at `data`, about to be written for
// the first time, with huge pages where it can. Only for buffers of several
// MiB; does nothing below that, or where the system has no such advice.
void PrepareLargeBuffer(void* data, std::size_t size);

}  // namespace velvarin
