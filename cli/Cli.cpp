#include "cli/Cli.h"

#include <signal.h>
#include <unistd.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cli/AgeText.h"
#if VELVARIN_HAVE_AGE
#include "cli/AgeTransform.h"
#endif
#include "cli/Help.h"
#include "cli/Input.h"
#include "cli/KeyCommands.h"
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

// The format to use: cifrar's option, or what descifrar sees at the start
// of the text. An age text is refused, named for what it is, where the build
// has no age format, rather than taken for a damaged text of Velvarin's own.
Format FormatOf(const Options& options, Input& input) {
    if (options.command == Command::Cifrar) return options.format;
    const Format format = frontend::FormatOfText(input.Peek(frontend::kFormatLookAhead));
    if (format == Format::Age && !frontend::AgeBuiltIn()) throw AgeTextUnreadable();
    return format;
}

// Opens input and output first and asks for the key only then, so that a
// wrong file name is reported before anyone types a key. Returns the exit
// status.
int TransformText(const Options& options) {
    Input input(options.inputPath);
    const std::unique_ptr<Output> output = OpenOutput(options.outputPath);
    const Format format = FormatOf(options, input);
    // Editors put one before a text; it is no part of Velvarin's encrypted text.
    if (options.command == Command::Descifrar && format == Format::Velvarin) input.SkipUtf8ByteOrderMark();
    SecretBytes typedKey = ObtainKey(options.command, options.keyPath);
    const std::optional<Message> weakKey =
        options.command == Command::Cifrar ? WeakKeyWarning(format, typedKey.View()) : std::nullopt;
    const SecretBytes key = KeyBytesFor(format, options.mode, std::move(typedKey));
    Notices notices;
    if (format == Format::Age) {
#if VELVARIN_HAVE_AGE
        TransformAge(options.command, options.mode, input, *output, key);
#endif
    } else {
        TransformVelvarin(options, input, *output, key, notices);
    }
    output->Commit();

    if (weakKey) Warn(*weakKey);  // it encrypts all the same: scripts keep working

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
                if (options.command == Command::Generar) {
                    PrintNewPassphrase(options.format);
                    return kExitSuccess;
                }
                if (options.command == Command::Evaluar) {
                    PrintKeyStrength(options.keyPath);
                    return kExitSuccess;
                }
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
