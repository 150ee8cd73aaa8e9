// The text to transform: a file, or standard input.
#pragma once

#include <optional>
#include <string>

namespace velvarin::cli {

class Input {
public:
    // Opens the file at once, so that a missing file is reported before the
    // key is asked for. No path: standard input.
    explicit Input(const std::optional<std::string>& path);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Everything up to the end of the file or of standard input.
    std::string ReadAll();

private:
    std::string Describe() const;

    std::optional<std::string> path_;
    int fd_;
};

}  // namespace velvarin::cli
