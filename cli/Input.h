// The text to transform: a file, or standard input.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/TemporaryFile.h"
#include "platform/Secret.h"

namespace velvarin::cli {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The longest text from a pipe that KeepForRereading keeps in memory.
inline constexpr std::size_t kShortPipeTextBytes = std::size_t{1} << 20;

class Input {
public:
    // Opens the file at once, so that a missing file is reported before the
    // key is asked for. No path: standard input, which must not have been
    // closed when the program started.
    explicit Input(const std::optional<std::string>& path);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Leaves out a UTF-8 byte-order mark at the start of the text, if there
    // is one. Call it before reading, or once the text is held whole.
    void SkipUtf8ByteOrderMark();

    // Whether the text is a regular file (given by name or as standard
    // input) whose size is known: it can then be read in pieces, and read
    // again from the start. A file whose size reads as 0 (those of /proc)
    // is read to its end like a pipe.
    bool IsRegularFile() const { return regular_; }
    // Reads the rest of the text into memory, so that it can be read again
    // from the start as a regular file can: for a pipe, or for a file that
    // is also the output. The memory is wiped (the text may be plain text),
    // the old storage whenever the text outgrows it. Once held, it stays so.
    void HoldWhole();
    bool IsHeldWhole() const { return held_; }
    // For a text that cannot be read again (a pipe): from now on, what is
    // read is also kept, so that Rewind can go back to the start, which
    // then reads the rest and makes the text a regular file's. A short text
    // is kept in memory, a longer one in a temporary file (this is for an
    // encrypted text: nothing secret goes to the disk), or in memory where
    // no temporary file can be made. Call it before reading.
    void KeepForRereading();
    // The same, and back to the start at once.
    void MakeRereadable();
    // Its size from where reading began, for a regular file or a text held
    // whole.
    std::uint64_t Size() const { return size_; }
    // Reads up to `count` bytes; 0 at the end.
    std::size_t Read(char* buffer, std::size_t count);
    // Back to where reading began, for a regular file or a text held whole.
    void Rewind();
    // The text's first bytes, up to `count` (fewer only at its end), read
    // ahead: Read and ReadAll give them again.
    std::string_view Peek(std::size_t count);

    int Descriptor() const { return fd_; }
    // The text's name in messages: «name», or "la entrada estándar".
    std::string Describe() const;

private:
    std::size_t ReadFile(char* buffer, std::size_t count);

    std::optional<std::string> path_;
    int fd_;
    bool regular_ = false;
    std::uint64_t size_ = 0;
    off_t start_ = 0;
    std::string ahead_;          // read by Peek, not yet given by Read
    std::size_t aheadGiven_ = 0;
    bool held_ = false;          // HoldWhole read the text into `whole_`
    SecretBytes whole_;
    void Keep(const char* data, std::size_t count);
    void ReadRestAndKeep();

    bool keeping_ = false;               // KeepForRereading: what is read is kept
    std::optional<TemporaryFile> spool_;  // what was kept, past a short text; read from once rewound
    std::uint64_t kept_ = 0;             // bytes in spool_
    bool noSpool_ = false;               // none could be made: all is kept in whole_
    std::size_t wholeStart_ = 0;  // past a byte-order mark skipped
    std::size_t wholeGiven_ = 0;
};

}  // namespace velvarin::cli
