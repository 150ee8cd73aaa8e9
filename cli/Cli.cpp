#include "cli/Cli.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#if VELVARIN_HAVE_AGE
#include "cli/AgeTransform.h"
#endif
#include "cli/Help.h"
#include "cli/Input.h"
#include "cli/KeySource.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/SystemError.h"
#include "cli/Transform.h"
#include "error/Error.h"

namespace velvarin::cli {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// One line on standard error, whatever the message holds, and a second with
// a hint where there is one.
void ReportFailure(std::string_view message, const std::optional<std::string>& hint = std::nullopt) {
    const auto line = [](std::string_view prefix, std::string_view text) {
        std::string out = "velvarin-cli: " + std::string(prefix);
        for (const char c : text) out += (c == '\n' || c == '\r') ? ' ' : c;
        return out + '\n';
    };
    try {
        WriteAll(STDERR_FILENO, line("", message) + (hint ? line("pista: ", *hint) : ""), "");
    } catch (...) {
        // Nowhere left to report to; the exit status still tells.
    }
}

bool SameFile(int a, int b) {
    struct stat x {}, y {};
    return fstat(a, &x) == 0 && fstat(b, &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Opens input and output first and asks for the key only then, so that a
// wrong file name is reported before anyone types a key. A regular file goes
// through fixed buffers, whatever its size; anything else (a pipe, a
// terminal, a file that is also the output) is read whole first. Either way
// a failing text leaves nothing in the output.
void TransformText(const Options& options) {
    Input input(options.inputPath);
    const std::unique_ptr<Output> output = OpenOutput(options.outputPath);
#if VELVARIN_HAVE_AGE
    if (options.command == Command::Cifrar ? options.format == Format::Age : IsAgeText(input)) {
        const SecretBytes passphrase = ObtainKey(options.command, options.keyPath);
        TransformAge(options.command, options.mode, input, *output, passphrase);
        output->Commit();
        return;
    }
#endif
    if (input.IsRegularFile() && !SameFile(input.Descriptor(), output->Descriptor())) {
        const SecretBytes key = ObtainKey(options.command, options.keyPath);
        TransformFile(options.command, options.mode, input, *output, key);
    } else {
        std::string result;
        {
            const SecretBytes key = ObtainKey(options.command, options.keyPath);
            result = Transform(options.command, options.mode, input.ReadAll(), key);
        }
        output->Write(result);
    }
    output->Commit();
}

}  // namespace

int Run(int argc, char* argv[]) {
    // A file that outgrows the size limit is then a write error we report,
    // not a silent end of the process.
    signal(SIGXFSZ, SIG_IGN);
    try {
        const Options options = ParseOptions(argc, argv);
        switch (options.action) {
            case Options::Action::ShowHelp:
                WriteAll(STDOUT_FILENO, HelpText(), "No se puede escribir en la salida estándar");
                break;
            case Options::Action::ShowVersion:
                WriteAll(STDOUT_FILENO, VersionLine() + "\n", "No se puede escribir en la salida estándar");
                break;
            case Options::Action::Transform:
                TransformText(options);
                break;
        }
        return kExitSuccess;
    } catch (const UsageError& e) {
        ReportFailure(e.what());
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        ReportFailure(kOutOfMemoryMessage);
        return kExitFailure;
    } catch (const std::exception& e) {
#if VELVARIN_HAVE_AGE
        ReportFailure(e.what(), HintFor(e));
#else
        ReportFailure(e.what());
#endif
        return kExitFailure;
    }
}

}  // namespace velvarin::cli
