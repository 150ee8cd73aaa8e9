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

// Has each large buffer go back to the system as soon as it is freed. glibc's
// allocator otherwise raises its bar for giving a buffer pages of its own to
// the size of the largest one freed so far (up to 32 MiB), and serves the
// later ones from its heap, which keeps what is freed: a window that handles
// a text of tens of MiB in a few steps then holds several copies of it at
// once. Called once, at the start of a program that holds long texts.
void ReturnLargeBuffersWhenFreed();

}  // namespace velvarin
