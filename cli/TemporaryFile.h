// A scratch file for what a pipe gives once and cannot give again: no name
// that another program could open, and nothing left behind however the
// program ends.
#pragma once

#include <cstddef>
#include <string_view>

namespace velvarin::cli {

class TemporaryFile {
public:
    // Creates one (CreateTemporaryFile); Valid() tells whether it could.
    TemporaryFile();
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool Valid() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    void Write(std::string_view bytes);
    // Back to the start, to read what was written.
    void Rewind();
    // Reads up to `count` bytes; 0 at the end.
    std::size_t Read(char* buffer, std::size_t count);

private:
    int fd_;
};

}  // namespace velvarin::cli
