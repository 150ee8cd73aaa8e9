/*
 * Parses the command line in one left-to-right pass, then checks how the options combine. Parser
 * keeps its position in index_. FileOption and FormatOption advance it when they take the next
 * argument as their value, so the loop in Parse resumes after that value. The first positional
 * argument names the command and the second is the input path. After the loop the checks run in a
 * fixed order: a command is present, --formato and --forzar go only with the commands they serve,
 * generar and evaluar take nothing they would ignore, generar gets its default format, age must be
 * built in, and "-o -" means standard output.
 */
#include "cli/Options.h"

#include <string_view>

#include "cli/AgeText.h"
#include "cli/SystemError.h"
#include "frontend/Format.h"

namespace velvarin::cli {

namespace {

constexpr std::string_view kSeeHelp = "; vea «velvarin-cli --help»";

class Parser {
public:
    Parser(int argc, const char* const argv[]) : argc_(argc), argv_(argv) {}

    Options Parse() {
        bool optionsEnded = false;
        for (index_ = 1; index_ < argc_; ++index_) {
            const std::string_view arg = argv_[index_];
            // "-" counts as a positional argument (standard input). After "--" every argument
            // does, so a file named "-x" can be given as "-- -x".
            if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
                Positional(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "-h" || arg == "--help") {
                // Help returns at once: arguments after it are not looked at, but an unknown
                // option before it has already thrown.
                options_.action = Options::Action::ShowHelp;
                return options_;
            } else if (arg == "--version") {
                options_.action = Options::Action::ShowVersion;
                return options_;
            } else if (arg == "--binario") {
                options_.mode = Mode::Binary;
            } else if (arg == "--formato" || arg.starts_with("--formato=")) {
                FormatOption(arg);
            } else if (arg == "--forzar") {
                options_.force = true;
            } else if (!FileOption(arg, "-o", "--salida", options_.outputPath) &&
                       !FileOption(arg, "-k", "--clave-archivo", options_.keyPath)) {
                // FileOption returned false for both -o and -k. --clave gets its own refusal
                // instead of the generic unknown-option one.
                if (arg == "--clave" || arg.starts_with("--clave=")) {
                    throw UsageError(
                        "La clave no se admite como argumento, porque quedaría a la vista en la lista de procesos: "
                        "use --clave-archivo ARCHIVO o la variable de entorno VELVARIN_CLAVE");
                }
                throw UsageError("Opción desconocida " + Quote(arg) + std::string(kSeeHelp));
            }
        }
        if (!commandSeen_) {
            throw UsageError("Falta la orden: cifrar, descifrar, generar o evaluar" + std::string(kSeeHelp));
        }
        if (formatSeen_ && options_.command == Command::Descifrar) {
            throw UsageError("La opción «--formato» es solo para cifrar: descifrar reconoce el formato por sí mismo");
        }
        if (options_.force && options_.command != Command::Descifrar) {
            throw UsageError("La opción «--forzar» solo sirve para descifrar");
        }
        RefuseWhatTheKeyCommandsTakeNot();
        // generar with no --formato defaults to age only where the build includes age.
        if (options_.command == Command::Generar && !formatSeen_) {
            options_.format = frontend::AgeBuiltIn() ? Format::Age : Format::Velvarin;
        }
        // A passphrase for age needs no age format to be made.
        if (options_.format == Format::Age && !frontend::AgeBuiltIn() && options_.command != Command::Generar) {
            throw AgeFormatMissing();
        }
        // This comes after RefuseWhatTheKeyCommandsTakeNot, so "generar -o -" is still refused:
        // outputPath is set at that point.
        if (options_.outputPath == "-") options_.outputPath.reset();  // as for the input: standard output
        return options_;
    }

private:
    void Positional(std::string_view arg) {
        if (!commandSeen_) {
            if (arg == "cifrar") {
                options_.command = Command::Cifrar;
            } else if (arg == "descifrar") {
                options_.command = Command::Descifrar;
            } else if (arg == "generar") {
                options_.command = Command::Generar;
            } else if (arg == "evaluar") {
                options_.command = Command::Evaluar;
            } else {
                throw UsageError("Orden desconocida " + Quote(arg) + ": use cifrar, descifrar, generar o evaluar");
            }
            commandSeen_ = true;
        } else if (!inputSeen_) {
            // "-" leaves inputPath empty but still sets inputSeen_, so a later positional is
            // refused and "generar -" counts as an input file.
            if (arg != "-") options_.inputPath = std::string(arg);
            inputSeen_ = true;
        } else {
            throw UsageError("Sobra el argumento " + Quote(arg) + ": solo se admite un archivo de entrada");
        }
    }

    // Takes "-o NAME", "-oNAME", "--salida NAME" or "--salida=NAME".
    bool FileOption(std::string_view arg, std::string_view shortName, std::string_view longName,
                    std::optional<std::string>& target) {
        std::string_view value;
        std::string_view spelled;
        // The separate form takes the next argument whatever it is: "-o --forzar" writes to a file
        // named "--forzar".
        if (arg == shortName || arg == longName) {
            spelled = arg;
            if (index_ + 1 >= argc_) throw MissingValue(shortName, longName);
            value = argv_[++index_];
        } else if (arg.starts_with(longName) && arg.size() > longName.size() && arg[longName.size()] == '=') {
            spelled = longName;
            value = arg.substr(longName.size() + 1);
        } else if (arg.starts_with(shortName) && !arg.starts_with("--")) {
            // The short form with the value attached: "-oout.txt" gives "out.txt".
            spelled = shortName;
            value = arg.substr(shortName.size());
        } else {
            return false;
        }
        // This catches "--salida=" and an empty next argument such as "-o ''".
        if (value.empty()) throw MissingValue(shortName, longName);
        // A repeat is refused even with the same value. The message names the spelling used: for
        // the "=" form, the long name.
        if (target) throw UsageError("La opción " + Quote(spelled) + " aparece más de una vez");
        target = std::string(value);
        return true;
    }

    // Takes "--formato VALUE" or "--formato=VALUE".
    void FormatOption(std::string_view arg) {
        std::string_view value;
        if (arg == "--formato") {
            if (index_ + 1 >= argc_) throw UsageError("La opción «--formato» necesita un valor: velvarin o age");
            value = argv_[++index_];
        } else {
            // "--formato=age" gives "age"; "--formato=" gives an empty value, which fails below as
            // an unknown format.
            value = arg.substr(std::string_view("--formato=").size());
        }
        // The value is read before the repeat check, so a trailing bare "--formato" reports a
        // missing value, not a repeat.
        if (formatSeen_) throw UsageError("La opción «--formato» aparece más de una vez");
        formatSeen_ = true;
        if (value == "velvarin") {
            options_.format = Format::Velvarin;
        } else if (value == "age") {
            options_.format = Format::Age;
        } else {
            throw UsageError("Formato desconocido " + Quote(value) + ": use velvarin o age");
        }
    }

    // generar reads neither key nor text; evaluar reads a key and no text,
    // and estimates it for both formats.
    void RefuseWhatTheKeyCommandsTakeNot() const {
        const Command command = options_.command;
        if (command != Command::Generar && command != Command::Evaluar) return;
        const std::string name = command == Command::Generar ? "«generar»" : "«evaluar»";
        const std::string takes = command == Command::Generar ? " no lee clave ni texto" : " solo lee la clave";
        const auto refuse = [&](std::string_view what) {
            throw UsageError("La orden " + name + takes + ": sobra " + std::string(what));
        };
        if (inputSeen_) refuse("el archivo de entrada");
        if (options_.outputPath) refuse("la opción «-o» (--salida)");
        if (options_.mode == Mode::Binary) refuse("la opción «--binario»");
        // -k is refused only for generar; evaluar reads a key and may take it from a file.
        if (command == Command::Generar && options_.keyPath) refuse("la opción «-k» (--clave-archivo)");
        if (command == Command::Evaluar && formatSeen_) {
            throw UsageError("La opción «--formato» no sirve para evaluar: la clave se evalúa para los dos formatos");
        }
    }

    static UsageError MissingValue(std::string_view shortName, std::string_view longName) {
        return UsageError("La opción " + Quote(shortName) + " (" + std::string(longName) +
                          ") necesita un nombre de archivo");
    }

    int argc_;
    const char* const* argv_;
    // A member, not a loop local, so the option readers can move it past the value they take.
    int index_ = 1;
    Options options_;
    bool commandSeen_ = false;
    bool inputSeen_ = false;
    bool formatSeen_ = false;
};

}  // namespace

Options ParseOptions(int argc, const char* const argv[]) { return Parser(argc, argv).Parse(); }

}  // namespace velvarin::cli
