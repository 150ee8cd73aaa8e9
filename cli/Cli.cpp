#include "cli/Cli.h"

#include <signal.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <string>

#include "cli/AgeText.h"
#if VELVARIN_HAVE_AGE
#include "cli/AgeTransform.h"
#endif
#include "cli/Files.h"
#include "cli/Help.h"
#include "cli/Input.h"
#include "cli/KeySource.h"
#include "cli/Messages.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "cli/StandardStreams.h"
#include "cli/SystemError.h"
#include "cli/Transform.h"
#include "error/Error.h"
#include "frontend/Format.h"

namespace velvarin::cli {

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitForced = 3;

// Whether the text to decrypt is age (armored or binary) rather than
// Velvarin's own format, from its first bytes; Read gives them again.
bool IsAgeText(Input& input) {
    return frontend::FormatOfText(input.Peek(frontend::kFormatLookAhead)) == Format::Age;
}

// Opens input and output first and asks for the key only then, so that a
// wrong file name is reported before anyone types a key. A regular file goes
// through fixed buffers, whatever its size; anything else (a pipe, a
// terminal, a file that is also the output) is read whole first. Either way
// a failing text leaves nothing in the output. Returns the exit status.
int TransformText(const Options& options) {
    Input input(options.inputPath);
    const std::unique_ptr<Output> output = OpenOutput(options.outputPath);
#if VELVARIN_HAVE_AGE
    if (options.command == Command::Cifrar ? options.format == Format::Age : IsAgeText(input)) {
        const SecretBytes passphrase = ObtainKey(options.command, options.keyPath);
        TransformAge(options.command, options.mode, input, *output, passphrase);
        output->Commit();
        return kExitSuccess;
    }
#else
    // Named for what it is, not taken for a damaged text of Velvarin's own.
    if (options.command == Command::Descifrar && IsAgeText(input)) throw AgeTextUnreadable();
#endif
    // Editors put one before a text; it is no part of the encrypted text.
    if (options.command == Command::Descifrar) input.SkipUtf8ByteOrderMark();
    Notices notices;
    if (input.IsRegularFile() && !SameFile(input.Descriptor(), output->Descriptor())) {
        const SecretBytes key = ObtainKey(options.command, options.keyPath);
        TransformFile(options, input, *output, key, notices);
    } else {
        const SecretBytes key = ObtainKey(options.command, options.keyPath);
        Transform(options, input.ReadAll(), key, *output, notices);
    }
    output->Commit();

    if (notices.lineEndsUnkept) {
        Warn({"el texto descifrado tiene LF sueltos o CR ante un CR LF, finales de línea que el modo de texto no "
              "conserva: cifrado de nuevo, no daría los mismos bytes",
              "con --binario se obtienen sus bytes tal cual"});
    }
    if (notices.forced) {
        Warn({DescribeTextFault(*notices.forced) + "; se ha escrito de todos modos lo que se ha podido descifrar", ""});
        return kExitForced;
    }
    return kExitSuccess;
}

}  // namespace

int Run(int argc, char* argv[]) {
    OpenClosedStandardStreams();
#ifdef SIGXFSZ  // POSIX only
    // A file that outgrows the size limit is then a write error we report,
    // not a silent end of the process.
    signal(SIGXFSZ, SIG_IGN);
#endif
    try {
        const Options options = ParseOptions(argc, argv);
        switch (options.action) {
            case Options::Action::ShowHelp:
                WriteAll(STDOUT_FILENO, HelpText(), "No se puede escribir en la salida estándar");
                return kExitSuccess;
            case Options::Action::ShowVersion:
                WriteAll(STDOUT_FILENO, VersionLine() + "\n", "No se puede escribir en la salida estándar");
                return kExitSuccess;
            case Options::Action::Transform:
                return TransformText(options);
        }
        return kExitSuccess;
    } catch (const UsageError& e) {
        ReportFailure({e.what(), e.Hint()});
        return kExitUsage;
    } catch (...) {
        ReportFailure(DescribeFailure(std::current_exception()));
        return kExitFailure;
    }
}

}  // namespace velvarin::cli
