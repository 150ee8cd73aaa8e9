// Watching a program run as a real process from outside, through what
// /proc shows to anyone: for the tests that check a program keeps its
// memory to itself.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velvarin::test {

// The user id that programs are run as when the tests run as root.
inline constexpr uid_t kNobody = 65534;

// One field of /proc/<pid>/status, or "" when it has none.
inline std::string StatusField(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            const auto value = line.find_first_not_of(" \t", field.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
    }
    return "";
}

// The command line that runs `argv` as another user than root: as nobody
// when the tests run as root, else as the tests' own user.
inline std::vector<std::string> AsAnotherUserThanRoot(const std::vector<std::string>& argv) {
    std::vector<std::string> out;
    if (geteuid() == 0) out = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

// Waits up to 10 s for the process, named `name`, to sleep (on its input or
// its events); false if it never does.
inline bool WaitUntilAsleep(pid_t pid, const std::string& name) {
    for (int i = 0; i < 1000; ++i) {
        if (StatusField(pid, "Name") == name && StatusField(pid, "State").starts_with("S")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Whether the process's files under /proc belong to root whoever it runs
// as: the sign that it is not dumpable, so that no other process of its user
// can read its memory or its environment.
inline bool ProcFilesOwnedByRoot(pid_t pid) {
    struct stat info {};
    return stat(("/proc/" + std::to_string(pid) + "/environ").c_str(), &info) == 0 && info.st_uid == 0;
}

// Whether `bytes` stand anywhere in the memory of process `pid`: each
// readable mapping of /proc/<pid>/maps read through /proc/<pid>/mem, which
// takes root for a process that is not dumpable. Mappings of more than a
// GiB are left out: the sanitizers' shadow memory, reserved and never the
// program's own data.
inline bool MemoryHolds(pid_t pid, std::string_view bytes) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const int mem = open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (mem < 0) return false;
    bool found = false;
    std::vector<char> buffer(1 << 20);
    for (std::string line; !found && std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range, permissions;
        fields >> range >> permissions;
        if (permissions.empty() || permissions[0] != 'r') continue;
        const std::uint64_t begin = std::stoull(range.substr(0, range.find('-')), nullptr, 16);
        const std::uint64_t end = std::stoull(range.substr(range.find('-') + 1), nullptr, 16);
        if (end - begin > (std::uint64_t{1} << 30)) continue;
        // Each read overlaps the one before by the length of `bytes`, so
        // that what lies across two reads is seen too.
        for (std::uint64_t at = begin; !found && at < end;) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), end - at));
            const ssize_t n = pread(mem, buffer.data(), want, static_cast<off_t>(at));
            if (n <= 0) break;  // [vvar] and the like cannot be read
            found = std::string_view(buffer.data(), static_cast<std::size_t>(n)).find(bytes) != std::string_view::npos;
            if (static_cast<std::size_t>(n) < want || at + static_cast<std::uint64_t>(n) >= end) break;
            at += static_cast<std::uint64_t>(n) - std::min<std::uint64_t>(static_cast<std::uint64_t>(n), bytes.size() - 1);
        }
    }
    close(mem);
    return found;
}

}  // namespace velvarin::test
