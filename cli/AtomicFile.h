// A file replaced as a whole or not at all.
#pragma once

#include <string>
#include <string_view>

#include "cli/Output.h"

namespace velvarin::cli {

// Writes to a temporary file beside the target (same folder, so the same file
// system) and renames it over the target on Commit, after flushing it to
// disk. Readers see the old file or the whole new one, never a part. Without
// Commit (a failure, an exception, a signal that ends the process) the
// temporary file is removed and the target keeps its content.
//
// A new file gets read and write for its owner only, less what the umask
// takes away; a replaced file keeps its permissions (and its owner where the
// process may set it). A file the process may not write is refused, as the
// shell's ">" refuses it. A symbolic link is followed: the file it points to
// is replaced, or created when there is none, and the link stays. A device
// or pipe is written directly, since there is nothing to replace.
class AtomicFile final : public Output {
public:
    explicit AtomicFile(const std::string& path);
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::string_view bytes) override;
    void Commit() override;
    bool DiscardsOnFailure() const override { return !temporary_.empty(); }
    int Descriptor() const override { return fd_; }

private:
    void OpenDirect();
    void CreateTemporary();
    void Discard() noexcept;

    std::string path_;       // as given, for messages
    std::string target_;     // the file to replace, symbolic links followed
    std::string folder_;     // target_'s folder
    std::string temporary_;  // empty when writing directly
    int fd_ = -1;
};

}  // namespace velvarin::cli
