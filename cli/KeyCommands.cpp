/*
 * Implements the three key helpers that velvarin-cli's generar, evaluar and cifrar use.
 * PrintNewPassphrase and PrintKeyStrength each build their whole text first and hand it to
 * WriteAll in one call, with one shared failure message. PrintKeyStrength checks that the build
 * can estimate before ObtainKey asks for the key, then adds one padded line per format the build
 * has. WeakKeyWarning needs no key source of its own: it takes the key as given and returns a
 * warning only for a weak estimate.
 */
#include "cli/KeyCommands.h"

#include <unistd.h>

#include <cmath>
#include <string>

#include "cli/KeySource.h"
#include "cli/Output.h"
#include "error/Error.h"
#include "frontend/Format.h"
#include "frontend/Keys.h"
#include "frontend/StrengthWords.h"
#include "keys/Passphrase.h"

namespace velvarin::cli {

namespace {

constexpr const char* kStandardOutputFailure = "No se puede escribir en la salida estándar";

}  // namespace

void PrintNewPassphrase(Format format) {
    SecretBytes line = keys::GeneratePassphrase(format);
    // The line end goes into the same SecretBytes, so the passphrase and its newline reach
    // standard output in a single WriteAll.
    line.Append("\n", 1);
    WriteAll(STDOUT_FILENO, line.View(), kStandardOutputFailure);
}

void PrintKeyStrength(const std::optional<std::string>& keyPath) {
    if (!keys::StrengthAvailable()) {
        throw Error(std::string(frontend::kStrengthUnavailable),
                    "«velvarin-cli generar» sí crea contraseñas fuertes; para estimar una clave, use una versión de "
                    "velvarin-cli que lo haga, como la de Linux");
    }
    const SecretBytes key = ObtainKey(Command::Evaluar, keyPath);
    // The formats' names padded to one width, so that the lines align.
    const std::size_t nameWidth = frontend::FormatName(Format::Velvarin).size() + 1;
    std::string report = "Fuerza de la clave según zxcvbn, ante un atacante con ocho tarjetas gráficas:\n";
    for (const Format format : {Format::Velvarin, Format::Age}) {
        if (format == Format::Age && !frontend::AgeBuiltIn()) continue;
        // Dereferenced without a check: the availability test above and the Age skip are what
        // ensure an estimate exists here.
        const keys::Strength strength = *frontend::KeyStrength(format, key.View());
        std::string name = std::string(frontend::FormatName(format)) + ":";
        name.resize(nameWidth, ' ');
        // std::lround rounds to the nearest whole bit, halves away from zero: 41.5 bits prints as
        // 42.
        report += "  " + name + " " + std::to_string(std::lround(strength.bits)) + " bits, " +
                  frontend::StrengthSentence(strength) + "\n";
    }
    WriteAll(STDOUT_FILENO, report, kStandardOutputFailure);
}

std::optional<Message> WeakKeyWarning(Format format, std::string_view key) {
    const std::optional<keys::Strength> strength = frontend::KeyStrength(format, key);
    // No estimate and a strong enough key both give no warning.
    if (!strength || !keys::BelowWarningTime(*strength)) return std::nullopt;
    const std::string generate = format == Format::Velvarin ? "velvarin-cli generar --formato velvarin"
                                                            : "velvarin-cli generar --formato age";
    return Message{frontend::KeyStrengthSentence(format, *strength),
                   "«" + generate + "» crea una clave fuerte; el texto se ha cifrado de todos modos"};
}

}  // namespace velvarin::cli
