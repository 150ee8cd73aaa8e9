// What the runners of CliProcess.h share on every system: the failure's
// lines, a run from its parts, and the temporary folder's files, named
// through PathOf/Utf8Of.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "CliProcess.h"

namespace velvarin::cli::test {

// FailureLines("x", "y") gives "velvarin-cli: x\nvelvarin-cli: pista: y\n"; with an empty hint
// there is only the first line.
std::string FailureLines(const std::string& message, const std::string& hint) {
    std::string lines = "velvarin-cli: " + message + "\n";
    if (!hint.empty()) lines += "velvarin-cli: pista: " + hint + "\n";
    return lines;
}

std::string WithoutWeakKeyWarning(const std::string& err) {
    const std::string warning = "velvarin-cli: aviso: en el formato ";
    const std::string hint = "velvarin-cli: pista: \xC2\xABvelvarin-cli generar --formato ";
    const std::size_t start = err.find(warning);
    // Only the first warning is removed, together with the line after it, and only when that line
    // is the expected hint; otherwise `err` comes back unchanged.
    if (start == std::string::npos) return err;
    const std::size_t hintStart = err.find('\n', start) + 1;
    if (err.compare(hintStart, hint.size(), hint) != 0) return err;
    const std::size_t end = err.find('\n', hintStart);
    // For "A\nW\nH\nB\n", with W the warning and H its hint, this gives "A\nB\n"; a hint line with
    // no newline drops everything from the warning on.
    return err.substr(0, start) + err.substr(end == std::string::npos ? err.size() : end + 1);
}

// The program and the other settings keep Invocation's defaults.
ProcessResult RunCli(std::vector<std::string> args, std::string input, Environment environment) {
    Invocation invocation;
    invocation.args = std::move(args);
    invocation.input = std::move(input);
    invocation.environment = std::move(environment);
    return RunProcess(invocation);
}

TemporaryFolder::~TemporaryFolder() {
    // Errors are ignored, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(PathOf(path_), ignored);
}

std::string TemporaryFolder::Write(const std::string& name, const std::string& content) const {
    const std::string path = *this / name;
    std::ofstream file(PathOf(path), std::ios::binary | std::ios::trunc);
    file << content;
    // Checked after writing, so a failed open and a failed write both throw.
    if (!file) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string TemporaryFolder::Read(const std::string& name) const {
    std::ifstream file(PathOf(*this / name), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + name);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

std::vector<std::string> TemporaryFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(path_))) {
        names.push_back(Utf8Of(entry.path().filename()));
    }
    // directory_iterator omits "." and "..", and the names are sorted by byte.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velvarin::cli::test
