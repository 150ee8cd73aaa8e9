// velvarin-cli's help with keys: generar prints a new passphrase of its
// format's shape, evaluar estimates a key without ever showing it, and
// cifrar warns of a weak key on standard error and encrypts all the same.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "CliCase.h"
#include "CliProcess.h"
#include "keys/Strength.h"
#include "keys/WordList.h"

namespace velvarin::cli::test {
namespace {

// The generators' shapes: six groups of four characters without look-alikes,
// or eight words of the list.
const std::regex kVelvarinShape("([2-9A-HJ-NP-Za-km-z]{4}-){5}[2-9A-HJ-NP-Za-km-z]{4}\n");
// The whole output must match, eight words of three to nine lowercase ASCII letters joined by
// seven hyphens and ending in one newline, so a second line or any trailing text fails.
const std::regex kAgeShape("([a-z]{3,9}-){7}[a-z]{3,9}\n");

// Splits at each '-' or '\n' and looks up every piece; with "casa-perro\n" it checks "casa"
// (ending at the hyphen, index 4) and then "perro" (ending at the newline). Text after the last
// separator is never checked, which is harmless only because kAgeShape already requires the final
// newline. An empty string yields true.
bool AllWordsListed(const std::string& passphrase) {
    // Built once, on the first call, and shared by every later call.
    static const std::set<std::string> listed(keys::SpanishWords().begin(), keys::SpanishWords().end());
    std::size_t start = 0;
    for (std::size_t end; (end = passphrase.find_first_of("-\n", start)) != std::string::npos; start = end + 1) {
        if (!listed.contains(passphrase.substr(start, end - start))) return false;
    }
    return true;
}

TEST(KeyCommands, GenerarPrintsOneNewPassphraseOfTheFormatsShape) {
#if VELVARIN_HAVE_AGE
    // When the build has age, a bare "generar" is expected to print the age shape.
    const bool ageByDefault = true;
#else
    const bool ageByDefault = false;  // no age format to use one with
#endif
    const struct {
        std::vector<std::string> args;
        bool age;
    } cases[] = {
        {{"generar"}, ageByDefault},
        {{"generar", "--formato", "age"}, true},
        {{"generar", "--formato=velvarin"}, false},
    };
    for (const auto& c : cases) {
        // The last argument tells the cases apart in failures: "generar", "age" and
        // "--formato=velvarin".
        SCOPED_TRACE(c.args.back());
        // Two runs with the same arguments; the check after the loop needs two different outputs,
        // so a fixed passphrase fails.
        const ProcessResult first = RunCli(c.args);
        const ProcessResult second = RunCli(c.args);
        for (const ProcessResult& result : {first, second}) {
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            EXPECT_TRUE(std::regex_match(result.out, c.age ? kAgeShape : kVelvarinShape)) << result.out;
            if (c.age) {
                EXPECT_TRUE(AllWordsListed(result.out)) << result.out;
            }
        }
        EXPECT_NE(first.out, second.out);
    }
}

TEST(KeyCommands, EvaluarRanksAKeyForEachFormatAndNeverShowsIt) {
    if (!keys::StrengthAvailable()) GTEST_SKIP() << "sin zxcvbn";
    const std::string generated = RunCli({"generar", "--formato", "velvarin"}).out;
    // The ten random letters are "muy débil" in Velvarin's format but "aceptable" in age's, so the
    // verdict is expected to depend on the format, not on the key alone.
    const struct {
        const char* name;
        std::string key;
        std::string velvarinVerdict, ageVerdict;
    } cases[] = {
        {"a common word", "mariposa", "muy débil", "muy débil"},
        {"ten random letters, stretched by scrypt", "vbqhxdjwkr", "muy débil", "aceptable"},
        {"a generated passphrase", generated.substr(0, generated.size() - 1), "muy fuerte", "muy fuerte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so no key file carries over.
        TemporaryFolder folder;
        // The key is given once in the environment and once in a file with a trailing newline;
        // both runs are held to the same report and verdicts.
        for (const ProcessResult& result :
             {RunCli({"evaluar"}, "", KeyInEnvironment(c.key)),
              RunCli({"evaluar", "-k", folder.Write("clave", c.key + "\n")})}) {
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            // The bit counts and the time to guess are left free; only the verdict words are
            // fixed. The age line is expected only in builds with age.
            const std::regex report(
                "Fuerza de la clave según zxcvbn, ante un atacante con ocho tarjetas gráficas:\n"
                "  formato de Velvarin: [0-9]+ bits, " + c.velvarinVerdict + ": se adivinaría en [^\n]+\n"
#if VELVARIN_HAVE_AGE
                "  formato age:         [0-9]+ bits, " + c.ageVerdict + ": se adivinaría en [^\n]+\n"
#endif
            );
            EXPECT_TRUE(std::regex_match(result.out, report)) << result.out;
            // Only the first four characters are searched for; with "mariposa" that is "mari".
            EXPECT_EQ(result.out.find(c.key.substr(0, 4)), std::string::npos) << "the key was shown";
        }
    }
}

TEST(KeyCommands, WrongUsesOfTheKeyCommands) {
    const std::string unavailable = "esta versión de Velvarin no estima la fuerza de las claves";
    const std::string unavailableHint = "«velvarin-cli generar» sí crea contraseñas fuertes; para estimar una clave, "
                                        "use una versión de velvarin-cli que lo haga, como la de Linux";
    // Without the estimate, both evaluar failures expect the same "unavailable" message and hint,
    // whether or not a key was given.
    const bool estimates = keys::StrengthAvailable();
    // Misused options expect kUsage in every build; only the two evaluar failures expect kFailure,
    // with a message that depends on estimates.
    const CliCase cases[] = {
        {"generar reads no key", {"generar", "-k", "clave"}, "", {}, kUsage, "",
         "la orden «generar» no lee clave ni texto: sobra la opción «-k» (--clave-archivo)"},
        {"generar reads no text", {"generar", "texto.txt"}, "", {}, kUsage, "",
         "la orden «generar» no lee clave ni texto: sobra el archivo de entrada"},
        {"evaluar writes no file", {"evaluar", "-o", "salida"}, "", kKeyInEnvironment, kUsage, "",
         "la orden «evaluar» solo lee la clave: sobra la opción «-o» (--salida)"},
        {"evaluar takes both formats", {"evaluar", "--formato", "age"}, "", kKeyInEnvironment, kUsage, "",
         "la opción «--formato» no sirve para evaluar: la clave se evalúa para los dos formatos"},
        {"evaluar an empty key", {"evaluar"}, "", KeyInEnvironment(""), kFailure, "",
         estimates ? "la clave está vacía: no hay nada que evaluar" : unavailable, estimates ? "" : unavailableHint},
        // Without the estimate, no key is asked for.
        {"evaluar without a key", {"evaluar"}, "", {}, kFailure, "",
         estimates ? "no hay clave: indíquela con --clave-archivo ARCHIVO o con la variable de entorno "
                     "VELVARIN_CLAVE, o ejecute velvarin-cli en un terminal para que la pida"
                   : unavailable,
         estimates ? "" : unavailableHint},
    };
    for (const CliCase& c : cases) ExpectRun(c);
}

TEST(KeyCommands, CifrarWarnsOfAWeakKeyAndEncryptsAllTheSame) {
    // The output ends in a newline, which the generated-key case strips before using it as the
    // key.
    const std::string velvarinKey = RunCli({"generar", "--formato", "velvarin"}).out;
    const struct {
        const char* name;
        std::vector<std::string> encrypt;
        std::string key;
        std::string warning;  // its first line, after "velvarin-cli: aviso: "
        std::string hint;
    } cases[] = {
        {"a weak key", {"cifrar"}, kTestKey,
         "en el formato de Velvarin, la clave es muy débil: se adivinaría en menos de un segundo",
         "«velvarin-cli generar --formato velvarin» crea una clave fuerte; el texto se ha cifrado de todos modos"},
        {"a generated key", {"cifrar"}, velvarinKey.substr(0, velvarinKey.size() - 1), "", ""},
#if VELVARIN_HAVE_AGE
        {"a weak key in age", {"cifrar", "--formato", "age"}, kTestKey,
         "en el formato age, la clave es muy débil: se adivinaría en menos de un segundo",
         "«velvarin-cli generar --formato age» crea una clave fuerte; el texto se ha cifrado de todos modos"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult encrypted = RunCli(c.encrypt, "hola", KeyInEnvironment(c.key));
        EXPECT_EQ(encrypted.exitCode, 0);
        // The generated key has an empty warning, so its standard error must be empty, as it must
        // be for every case in a build without the estimate.
        const bool warns = keys::StrengthAvailable() && !c.warning.empty();
        // Exactly two lines are expected: the warning, then the hint.
        EXPECT_EQ(encrypted.err, warns ? "velvarin-cli: aviso: " + c.warning + "\nvelvarin-cli: pista: " + c.hint + "\n"
                                       : "");
        // Decrypting warns of nothing.
        const ProcessResult decrypted = RunCli({"descifrar"}, encrypted.out, KeyInEnvironment(c.key));
        // A successful decryption to "hola" with the same key shows the text was encrypted despite
        // the warning.
        EXPECT_EQ(decrypted.exitCode, 0);
        EXPECT_EQ(decrypted.err, "");
        EXPECT_EQ(decrypted.out, "hola");
    }
}

}  // namespace
}  // namespace velvarin::cli::test
