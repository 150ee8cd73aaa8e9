// The command line: what to do, with which text, key and output.
#pragma once

#include <optional>
#include <string>

#include "frontend/Format.h"

namespace velvarin::cli {

// cifrar and descifrar transform a text; generar prints a new passphrase;
// evaluar says how long a key would hold out in each format.
enum class Command { Cifrar, Descifrar, Generar, Evaluar };

// Text: the text and the key are UTF-8 and travel as Windows-1252 with CR LF
// line ends, as the window types them. Binary: their bytes travel unchanged.
enum class Mode { Text, Binary };

// What cifrar writes: Velvarin's own encrypted text, or the age format with a
// passphrase (armored, or binary with --binario; text and key taken as bytes).
// descifrar tells the format of its input by itself. generar makes a
// passphrase for the format: age's unless asked otherwise, or where the
// build has no age format.
using frontend::Format;

struct Options {
    enum class Action { Transform, ShowHelp, ShowVersion };
    Action action = Action::Transform;
    Command command = Command::Cifrar;
    Mode mode = Mode::Text;
    Format format = Format::Velvarin;
    // Decrypting: write what deciphers even when the key or the text fails
    // a check (exit status 3).
    bool force = false;
    std::optional<std::string> inputPath;   // none: standard input
    std::optional<std::string> outputPath;  // none (or "-"): standard output
    std::optional<std::string> keyPath;     // none: environment, then terminal
};

// Reads the arguments after the program name; throws UsageError.
Options ParseOptions(int argc, const char* const argv[]);

}  // namespace velvarin::cli
