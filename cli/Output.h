// Where the result goes: standard output, or a file replaced atomically.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velvarin::cli {

class Output {
public:
    virtual ~Output() = default;
    virtual void Write(std::string_view bytes) = 0;
    // Makes what was written final. An output destroyed without Commit
    // leaves no trace where it can undo its writes (a file it replaces).
    virtual void Commit() = 0;
    // Whether everything written is undone unless Commit is called; where
    // it is not, a result must be sound before any of it is written.
    virtual bool DiscardsOnFailure() const = 0;
    // The descriptor written to.
    virtual int Descriptor() const = 0;

    // Writes `bytes` over the first ones written, and goes on at the end:
    // only where DiscardsOnFailure (a file that no one sees until Commit).
    void RewriteStart(std::string_view bytes);
};

// Opens the output now, so that an unusable one is reported before the key is
// asked for. No path: standard output.
std::unique_ptr<Output> OpenOutput(const std::optional<std::string>& path);

// Writes all of `bytes` to `fd`; throws Error("<what>: <reason>") on failure.
void WriteAll(int fd, std::string_view bytes, const std::string& what);

}  // namespace velvarin::cli
