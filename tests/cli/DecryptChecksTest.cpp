// velvarin-cli decrypting a text that fails a check (a wrong key, a damaged
// text, text that is not Base64): its message, and nothing written, whether
// the text comes through a pipe or a file and the result goes to standard
// output or to a file; --forzar writes what deciphers. Also what decrypting
// tells of a byte-order mark, of a mail's quote marks, and of line ends text
// mode does not keep.
#include <gtest/gtest.h>

#include "CliProcess.h"
#include "EncryptedTextParts.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"

namespace velvarin::cli::test {
namespace {

const std::string kOld = "contenido anterior\n";

using velvarin::test::BytesOf;
using velvarin::test::Header;
using velvarin::test::Text;

// Each way the text can come in and the result go out: the same outcome.
struct Way {
    const char* name;
    bool fromFile;
    bool toFile;
};
constexpr Way kWays[] = {{"pipe to standard output", false, false},
                         {"file to standard output", true, false},
                         {"pipe to a file", false, true},
                         {"file to a file", true, true}};

struct Outcome {
    ProcessResult result;
    std::string written;  // the output file afterwards, when there is one
};

Outcome Decrypt(const Way& way, std::vector<std::string> args, const std::string& text) {
    TemporaryFolder folder;
    Invocation invocation;
    invocation.environment = kKeyInEnvironment;
    invocation.args = std::move(args);
    if (way.fromFile) {
        invocation.args.push_back(folder.Write("cifrado.txt", text));
    } else {
        invocation.input = text;
    }
    if (way.toFile) invocation.args.insert(invocation.args.end(), {"-o", folder.Write("salida.txt", kOld)});
    Outcome outcome{RunProcess(invocation), ""};
    if (way.toFile) outcome.written = folder.Read("salida.txt");
    return outcome;
}

// Damaged texts, built from a sound one of 37 bytes (3 blocks, the last
// with 11 bytes of zero fill).
const std::string kPlain = "Un texto secreto de 37 bytes exactos.";
const std::string kBytes = BytesOf(CifrarCadena(kPlain, kTestKey));
const std::string kBlocks = kBytes.substr(4);

const std::string kDamaged = "el texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: ";

struct Refused {
    const char* name;
    std::string text;
    std::string message;
    std::string hint;
};

const Refused kRefused[] = {
    {"a wrong key", CifrarCadena(kPlain, "otra clave"), "la clave no es correcta, o el texto cifrado est\xC3\xA1 da\xC3\xB1" "ado",
     kWrongKeyHint},
    {"cut inside its last block", Text(kBytes.substr(0, kBytes.size() - 5)),
     kDamaged + "tras su cabecera hay 43 bytes, que no son bloques enteros de 16", kDamagedHint},
    {"cut after a block", Text(kBytes.substr(0, kBytes.size() - 16)),
     kDamaged + "su cabecera indica 37 bytes y solo contiene 32", kDamagedHint},
    {"two texts joined", Text(kBytes + BytesOf(CifrarCadena("otro texto", kTestKey))),
     kDamaged + "su cabecera indica 37 bytes, pero contiene 68", kDamagedHint},
    {"a length header of 0 before blocks", Text(Header(0) + kBlocks),
     kDamaged + "su cabecera indica 0 bytes, pero contiene 48", kDamagedHint},
    {"a negative length header before blocks", Text(Header(0xFFFFFFFF) + kBlocks),
     kDamaged + "su cabecera indica una longitud negativa (-1), pero contiene 48 bytes", kDamagedHint},
    {"a character that is not Base64", "QUFB\r\nQUFB\r\nQUFBQUFBQUFBQUFB#UFB\r\n",
     "el texto cifrado no es Base64: car\xC3\xA1" "cter \xC2\xAB#\xC2\xBB no v\xC3\xA1lido en la l\xC3\xADnea 3, columna 17",
     kNotBase64Hint},
    {"a text cut inside a group of characters", CifrarCadena(kPlain, kTestKey).substr(0, 30),
     "el texto cifrado no es Base64: termina a mitad de un grupo de 4 caracteres, en la l\xC3\xADnea 1, columna 30",
     "compruebe que el texto cifrado est\xC3\xA1 entero"},
};

TEST(DecryptChecks, TextsThatFailAreRefusedAndNothingIsWritten) {
    for (const Refused& c : kRefused) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            for (const char* mode : {"--binario", "--forzar"}) {
                // --forzar too, for a text that is not Base64: nothing deciphers.
                const bool notBase64 = c.message.find("Base64") != std::string::npos;
                if (std::string(mode) == "--forzar" && !notBase64) continue;
                const Outcome outcome = Decrypt(way, {"descifrar", mode}, c.text);
                EXPECT_EQ(outcome.result.exitCode, kFailure);
                EXPECT_EQ(outcome.result.err, FailureLines(c.message, c.hint));
                EXPECT_EQ(outcome.result.out, "");
                if (way.toFile) {
                    EXPECT_EQ(outcome.written, kOld);
                }
            }
        }
    }
    // A negative length header with nothing behind it is the empty text, as
    // stored texts may hold it.
    const Outcome empty = Decrypt(kWays[0], {"descifrar"}, Text(Header(0xFFFFFFFF)));
    EXPECT_EQ(empty.result.exitCode, 0);
    EXPECT_EQ(empty.result.err, "");
    EXPECT_EQ(empty.result.out, "");
}

TEST(DecryptChecks, ForzarWritesWhatDeciphersWithAWarning) {
    for (const Refused& c : kRefused) {
        if (c.message.find("Base64") != std::string::npos) continue;
        std::string recovered;
        ASSERT_TRUE(RecoverPlainText(c.text, kTestKey, recovered).has_value()) << c.name;
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            const Outcome outcome = Decrypt(way, {"descifrar", "--binario", "--forzar"}, c.text);
            EXPECT_EQ(outcome.result.exitCode, kForced);
            EXPECT_EQ(outcome.result.err, "velvarin-cli: aviso: " + c.message +
                                              "; se ha escrito de todos modos lo que se ha podido descifrar\n");
            EXPECT_EQ(way.toFile ? outcome.written : outcome.result.out, recovered);
        }
    }
    // A sound text: the text, and no warning.
    const Outcome sound = Decrypt(kWays[1], {"descifrar", "--forzar"}, CifrarCadena(kPlain, kTestKey));
    EXPECT_EQ(sound.result.exitCode, 0);
    EXPECT_EQ(sound.result.err, "");
    EXPECT_EQ(sound.result.out, kPlain);
}

TEST(DecryptChecks, ByteOrderMarkBeforeTheTextIsSkipped) {
    const std::string mark = "\xEF\xBB\xBF";
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const Outcome sound = Decrypt(way, {"descifrar"}, mark + CifrarCadena(kPlain, kTestKey));
        EXPECT_EQ(sound.result.exitCode, 0) << sound.result.err;
        EXPECT_EQ(way.toFile ? sound.written : sound.result.out, kPlain);
        // Columns count from after the mark, as an editor shows them.
        const Outcome bad = Decrypt(way, {"descifrar"}, mark + "QUFB*");
        EXPECT_EQ(bad.result.err,
                  FailureLines("el texto cifrado no es Base64: car\xC3\xA1" "cter \xC2\xAB*\xC2\xBB no v\xC3\xA1lido en la "
                               "l\xC3\xADnea 1, columna 5",
                               kNotBase64Hint));
    }
    // Only at the start: anywhere else it is a character like any other.
    const ProcessResult inside = RunCli({"descifrar"}, "QUFB" + mark, kKeyInEnvironment);
    EXPECT_EQ(inside.err, FailureLines("el texto cifrado no es Base64: car\xC3\xA1" "cter \xC2\xAB\xEF\xBB\xBF\xC2\xBB "
                                       "(U+FEFF) no v\xC3\xA1lido en la l\xC3\xADnea 1, columna 5",
                                       kNotBase64Hint));
}

// Each line after its quote marks, and its line end.
std::string Quoted(const std::string& text, const std::string& marks, const std::string& lineEnd) {
    std::string quoted;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        quoted += marks + text.substr(at, end - at) + lineEnd;
        at = end + 2;
    }
    return quoted;
}

TEST(DecryptChecks, QuotedMailIsReadWithoutItsQuoteMarks) {
    const std::string text = CifrarCadena(kPlain, kTestKey);
    // Over 1 MiB, with lines of 76 bytes: the first piece read ends 4 bytes
    // into a line, inside its quote marks.
    const std::string longPlain = velvarin::test::RandomString(800 * 1024, 11);
    const struct {
        const char* name;
        std::string text;
        std::string plain;
    } cases[] = {
        {"quoted once", Quoted(text, "> ", "\r\n"), kPlain},
        {"quoted twice", Quoted(text, "> > ", "\n"), kPlain},
        {"quoted twice, no space between, a lone mark after", Quoted(text, ">> ", "\n") + ">\n", kPlain},
        {"quoted five times, long", Quoted(CifrarCadena(longPlain, kTestKey), "> > > > > ", "\r\n"), longPlain},
    };
    for (const auto& c : cases) {
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            const Outcome outcome = Decrypt(way, {"descifrar", "--binario"}, c.text);
            EXPECT_EQ(outcome.result.exitCode, 0) << outcome.result.err;
            EXPECT_EQ(outcome.result.err, "");
            EXPECT_TRUE((way.toFile ? outcome.written : outcome.result.out) == c.plain);
        }
    }
    // A fault is placed where it stands in the text as given, marks and all;
    // a mark inside a line is no quote mark.
    const ProcessResult bad = RunCli({"descifrar"}, "> QUFB*", kKeyInEnvironment);
    EXPECT_EQ(bad.err, FailureLines("el texto cifrado no es Base64: car\xC3\xA1" "cter \xC2\xAB*\xC2\xBB no v\xC3\xA1lido "
                                    "en la l\xC3\xADnea 1, columna 7",
                                    kNotBase64Hint));
    const ProcessResult inside = RunCli({"descifrar"}, "QU> FB", kKeyInEnvironment);
    EXPECT_EQ(inside.exitCode, kFailure);
    EXPECT_NE(inside.err.find("\xC2\xAB>\xC2\xBB no v\xC3\xA1lido en la l\xC3\xADnea 1, columna 3"), std::string::npos)
        << inside.err;
}

TEST(DecryptChecks, TextModeWarnsOfLineEndsItDoesNotKeep) {
    const std::string warning =
        "velvarin-cli: aviso: el texto descifrado tiene LF sueltos o CR ante un CR LF, finales de l\xC3\xADnea que el "
        "modo de texto no conserva: cifrado de nuevo, no dar\xC3\xAD" "a los mismos bytes\n"
        "velvarin-cli: pista: con --binario se obtienen sus bytes tal cual\n";
    const struct {
        std::string plain;  // Windows-1252
        std::string out;    // in text mode
        bool warned;
    } cases[] = {
        {"uno\r\ndos\r\n", "uno\ndos\n", false},
        {"uno\rdos\r", "uno\rdos\r", false},  // a lone CR comes back as it was
        {"uno\ndos", "uno\ndos", true},       // and would be encrypted as CR LF
        {"a\r\r\nb", "a\r\nb", true},         // and would lose a CR
        {"a\r\r\r\nb", "a\r\r\nb", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.plain));
        const std::string encrypted = CifrarCadena(c.plain, kTestKey);
        for (const Way& way : {kWays[0], kWays[1]}) {
            const Outcome text = Decrypt(way, {"descifrar"}, encrypted);
            EXPECT_EQ(text.result.exitCode, 0);
            EXPECT_EQ(text.result.out, c.out);
            EXPECT_EQ(text.result.err, c.warned ? warning : "");
        }
        const Outcome binary = Decrypt(kWays[1], {"descifrar", "--binario"}, encrypted);
        EXPECT_EQ(binary.result.out, c.plain);
        EXPECT_EQ(binary.result.err, "");
    }
}

}  // namespace
}  // namespace velvarin::cli::test
