/*
 * Wraps the descriptor that CreateTemporaryFile gives: Write appends, Rewind goes back to the
 * start, and Read gives the bytes back. Failures throw with one message.
 */
#include "cli/TemporaryFile.h"

#include <unistd.h>

#include <cerrno>

#include "cli/Files.h"
#include "cli/Output.h"
#include "cli/SystemError.h"

namespace velvarin::cli {

namespace {

constexpr const char* kWhat = "No se puede usar el archivo temporal";

}  // namespace

TemporaryFile::TemporaryFile() : fd_(CreateTemporaryFile()) {}

TemporaryFile::~TemporaryFile() {
    // A descriptor below zero means creation failed, and nothing is open.
    if (fd_ >= 0) close(fd_);
}

void TemporaryFile::Write(std::string_view bytes) { WriteAll(fd_, bytes, kWhat); }

void TemporaryFile::Rewind() {
    if (lseek(fd_, 0, SEEK_SET) != 0) ThrowSystemError(kWhat, errno);
}

std::size_t TemporaryFile::Read(char* buffer, std::size_t count) {
    for (;;) {
        const ssize_t n = read(fd_, buffer, count);
        // A read that a signal interrupts is retried; 0 means the end.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowSystemError(kWhat, errno);
        return static_cast<std::size_t>(n);
    }
}

}  // namespace velvarin::cli
