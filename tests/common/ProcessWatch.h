// Watching a program run as a real process from outside, through what
// /proc shows to anyone: for the tests that check a program keeps its
// memory to itself.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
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

}  // namespace velvarin::test
