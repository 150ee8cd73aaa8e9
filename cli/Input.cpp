/*
 * Reads the text to transform from a named file or from standard input. It lets a caller first
 * peek at the start of the text to tell its format, and then read the text, possibly more than
 * once. A regular file is read again by seeking back to where it started. A pipe or terminal has
 * to be kept as it is read: in memory up to kShortPipeTextBytes, and past that in a spool file
 * that then takes the place of the descriptor. HoldWhole instead reads everything into memory.
 * Peek and KeepForRereading must come before any byte is consumed.
 */
#include "cli/Input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "cli/Files.h"
#include "cli/StandardStreams.h"
#include "cli/SystemError.h"

namespace velvarin::cli {

Input::Input(const std::optional<std::string>& path) : path_(path), fd_(STDIN_FILENO) {
    if (!path_ && StandardInputWasClosed()) {
        throw Error("No se puede leer la entrada estándar: está cerrada",
                    "indique el archivo del texto como argumento");
    }
    if (path_) {
        fd_ = OpenForReading(*path_);
        // Windows will not open a folder at all.
        if (fd_ < 0 && errno == EISDIR) throw Error("No se puede leer " + Quote(*path_) + ": es una carpeta");
        if (fd_ < 0) ThrowSystemError("No se puede abrir el archivo " + Quote(*path_), errno);
    }
    struct stat info {};
    // When fstat fails, the input is simply treated as a stream that cannot seek.
    if (fstat(fd_, &info) != 0) return;
    if (path_ && S_ISDIR(info.st_mode)) {
        close(fd_);
        throw Error("No se puede leer " + Quote(*path_) + ": es una carpeta");
    }
    if (S_ISFIFO(info.st_mode)) WidenPipe(fd_);
    if (S_ISREG(info.st_mode)) {
        // Standard input may come from a file that has already been partly read, so its start is
        // the current offset. For example, a 100-byte file at offset 40 gives a size_ of 60. An
        // empty rest of the file leaves regular_ false, so the input is handled like a stream.
        start_ = lseek(fd_, 0, SEEK_CUR);
        regular_ = start_ >= 0 && start_ < info.st_size;
        if (regular_) size_ = static_cast<std::uint64_t>(info.st_size - start_);
    }
}

Input::~Input() {
    // Only a descriptor opened here is closed. When a spool exists, fd_ holds the spool's
    // descriptor, and any named pipe has already been closed.
    if (path_ && !spool_) close(fd_);
}

void Input::SkipUtf8ByteOrderMark() {
    if (held_) {  // held to tell its format: reading again starts after it
        // The mark is skipped only at the very start. Setting wholeStart_ makes a later Rewind
        // return to just after the mark.
        if (wholeStart_ != 0 || !whole_.View().starts_with(kUtf8ByteOrderMark)) return;
        wholeStart_ = wholeGiven_ = kUtf8ByteOrderMark.size();
        size_ -= kUtf8ByteOrderMark.size();
        return;
    }
    if (Peek(3) != kUtf8ByteOrderMark) return;
    // Read then serves the bytes after the mark. From this point a later Peek or KeepForRereading
    // throws, because aheadGiven_ is no longer zero.
    aheadGiven_ = 3;
    if (regular_) {  // reading again starts after it
        start_ += 3;
        size_ -= 3;
    }
}

void Input::HoldWhole() {
    if (held_) return;
    struct stat info {};
    if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        whole_.Reserve(static_cast<std::size_t>(info.st_size));  // one allocation for a whole file
        // (what Peek read ahead is counted in st_size)
    }
    // The peeked bytes that have not yet been read come first, so the held copy begins where
    // reading stands.
    whole_.Append(ahead_.data() + aheadGiven_, ahead_.size() - aheadGiven_);
    ahead_.clear();
    aheadGiven_ = 0;
    SecretArray<char, 64 * 1024> buffer;
    while (const std::size_t count = ReadFile(buffer.Data(), buffer.Size())) whole_.Append(buffer.Data(), count);
    held_ = true;
    size_ = whole_.Size();
}

void Input::KeepForRereading() {
    if (regular_ || held_ || keeping_) return;
    if (aheadGiven_ != 0) throw std::logic_error("Input::KeepForRereading after a read");
    keeping_ = true;
    // The bytes Peek has already taken are kept first, so the kept copy starts at the beginning of
    // the stream.
    Keep(ahead_.data(), ahead_.size());
}

void Input::MakeRereadable() {
    KeepForRereading();
    Rewind();
}

void Input::Keep(const char* data, std::size_t count) {
    if (spool_) {
        spool_->Write({data, count});
        kept_ += count;
        return;
    }
    whole_.Append(data, count);
    if (whole_.Size() <= kShortPipeTextBytes || noSpool_) return;
    spool_.emplace();
    // If no spool file can be made, the text stays in memory whatever its size.
    if (!spool_->Valid()) {  // held whole, then
        spool_.reset();
        noSpool_ = true;
        return;
    }
    spool_->Write(whole_.View());
    kept_ = whole_.Size();
    // The spool now has every byte, so the memory copy is dropped.
    whole_ = SecretBytes();
}

void Input::ReadRestAndKeep() {
    char buffer[64 * 1024];  // a pipe's whole buffer
    while (const std::size_t count = ReadFile(buffer, sizeof buffer)) Keep(buffer, count);
    keeping_ = false;
    if (!spool_) {
        held_ = true;
        size_ = whole_.Size();
        wholeStart_ = wholeGiven_ = 0;
        return;
    }
    if (path_) close(fd_);  // a named pipe: done with
    // From here the spool is read like a regular file, starting at offset 0 and holding kept_
    // bytes.
    fd_ = spool_->Descriptor();
    regular_ = true;
    start_ = 0;
    size_ = kept_;
}

std::size_t Input::Read(char* buffer, std::size_t count) {
    // Bytes are served from three places in order: the held copy, then the unread lookahead, then
    // the descriptor. A return of 0 always means the end of the input.
    if (held_) {
        const std::size_t n = std::min(count, whole_.Size() - wholeGiven_);
        if (n == 0) return 0;
        std::memcpy(buffer, whole_.Data() + wholeGiven_, n);
        wholeGiven_ += n;
        return n;
    }
    if (aheadGiven_ < ahead_.size()) {
        const std::size_t n = std::min(count, ahead_.size() - aheadGiven_);
        std::memcpy(buffer, ahead_.data() + aheadGiven_, n);
        aheadGiven_ += n;
        return n;
    }
    const std::size_t n = ReadFile(buffer, count);
    if (keeping_) Keep(buffer, n);
    return n;
}

std::size_t Input::ReadFile(char* buffer, std::size_t count) {
    for (;;) {
        const ssize_t n = read(fd_, buffer, count);
        // A read cut short by a signal is tried again instead of being reported as an error.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ThrowSystemError("No se puede leer " + Describe(), errno);
        return static_cast<std::size_t>(n);
    }
}

void Input::Rewind() {
    // A stream being kept is first drained to its end, so that everything after this point can be
    // read again.
    if (keeping_) ReadRestAndKeep();
    if (held_) {
        wholeGiven_ = wholeStart_;
        return;
    }
    if (lseek(fd_, start_, SEEK_SET) != start_) ThrowSystemError("No se puede leer " + Describe(), errno);
    // The lookahead is dropped, because the seek makes the file yield those bytes once more.
    ahead_.clear();
    aheadGiven_ = 0;
}

std::string_view Input::Peek(std::size_t count) {
    if (aheadGiven_ != 0) throw std::logic_error("Input::Peek after a read");
    const std::size_t had = ahead_.size();
    // A longer Peek than an earlier one reads only the bytes that are missing. At the end of the
    // input the view is shorter than count.
    if (had < count) {
        ahead_.resize(count);
        std::size_t size = had;
        while (size < count) {
            const std::size_t n = ReadFile(ahead_.data() + size, count - size);
            if (n == 0) break;
            if (keeping_) Keep(ahead_.data() + size, n);
            size += n;
        }
        ahead_.resize(size);
    }
    return std::string_view(ahead_).substr(0, count);
}

std::string Input::Describe() const { return path_ ? Quote(*path_) : "la entrada estándar"; }

}  // namespace velvarin::cli
