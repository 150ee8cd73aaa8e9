/*
 * Sends the result either to standard output or to an AtomicFile, chosen once by OpenOutput.
 * StandardOutput writes straight through: Commit does nothing, and nothing written can be undone.
 * WriteAll loops until every byte is written, retrying interrupted calls. RewriteStart lets an
 * output that discards on failure overwrite its first bytes once the rest is known, then carry on
 * at the end.
 */
#include "cli/Output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "cli/AtomicFile.h"
#include "cli/StandardStreams.h"
#include "cli/SystemError.h"

namespace velvarin::cli {

namespace {

class StandardOutput final : public Output {
public:
    void Write(std::string_view bytes) override {
        WriteAll(STDOUT_FILENO, bytes, "No se puede escribir en la salida estándar");
    }
    void Commit() override {}
    bool DiscardsOnFailure() const override { return false; }
    int Descriptor() const override { return STDOUT_FILENO; }
};

}  // namespace

void WriteAll(int fd, std::string_view bytes, const std::string& what) {
    // Some systems take at most 2 GiB (Linux) or 4 GiB (Windows) a call.
    constexpr std::size_t kMostPerCall = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), std::min(bytes.size(), kMostPerCall));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) ThrowSystemError(what, errno);
        // A short write drops only what was written, and the loop sends the rest.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void Output::RewriteStart(std::string_view bytes) {
    if (!DiscardsOnFailure()) throw std::logic_error("Output: only a file that no one sees yet is written again");
    const std::string what = "No se puede escribir el resultado";
    // lseek returns the new offset, so anything other than 0 is a failure.
    if (lseek(Descriptor(), 0, SEEK_SET) != 0) ThrowSystemError(what, errno);
    WriteAll(Descriptor(), bytes, what);
    // Seeking back to the end makes later Writes follow everything written, not just the rewritten
    // prefix.
    if (lseek(Descriptor(), 0, SEEK_END) < 0) ThrowSystemError(what, errno);
}

std::unique_ptr<Output> OpenOutput(const std::optional<std::string>& path) {
    if (!path) {
        // A standard output closed at program start is refused here, before the key is asked for,
        // with a hint to use -o.
        if (StandardOutputWasClosed()) {
            throw Error("No se puede escribir en la salida estándar: está cerrada",
                        "indique un archivo para el resultado con -o ARCHIVO");
        }
        return std::make_unique<StandardOutput>();
    }
    return std::make_unique<AtomicFile>(*path);
}

}  // namespace velvarin::cli
