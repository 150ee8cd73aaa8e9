// velvarin-cli's successful paths: round trips through pipes and files, the
// key sources, text mode against --binario, help and version.
#include <gtest/gtest.h>


#include "CliProcess.h"
#include "EncryptedTextParts.h"
#include "Placeholders.h"
#include "cipher/CipherPath.h"
#include "envelope/Envelope.h"

namespace velvarin::cli::test {
namespace {


// A run counts as a success only with status 0 and a standard error that is empty once
// WithoutWeakKeyWarning has filtered it, so any other message, even a warning, fails the test.
void ExpectSuccess(const ProcessResult& result) {
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(WithoutWeakKeyWarning(result.err), "");
}

using velvarin::test::InFolder;
using velvarin::test::RandomString;
TEST(Cli, PipelineOfCifrarAndDescifrarPrintsTheText) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test body, so on Windows nothing below runs.
    GTEST_SKIP() << "the pipeline is a POSIX shell's";
#endif
    Invocation invocation;
    invocation.program = "/bin/sh";
    // The shell gets kCliPath as $0, so both stages run the built CLI, each with the key in its
    // own environment; the final output must equal the printf text exactly, with no line end
    // added.
    invocation.args = {"-c", "printf hola | VELVARIN_CLAVE=secreta \"$0\" cifrar | VELVARIN_CLAVE=secreta \"$0\" descifrar",
                 kCliPath};
    const ProcessResult result = RunProcess(invocation);
    ExpectSuccess(result);
    EXPECT_EQ(result.out, "hola");
}

TEST(Cli, StandardInputToStandardOutputGivesTheFormatsText) {
    // The empty text, one short line, and several 64-character lines.
    for (const std::string& text : {std::string(), std::string("hola"), std::string(100, 'x')}) {
        SCOPED_TRACE(text.size());
        const ProcessResult encrypted = RunCli({"cifrar"}, text, kKeyInEnvironment);
        ExpectSuccess(encrypted);
        // The CLI's output must match CifrarCadena byte for byte, so the command line and the
        // library give the same encrypted text.
        EXPECT_EQ(encrypted.out, CifrarCadena(text, "secreta"));

        // "-" names standard input and "-o -" standard output, and the result must be the same as
        // leaving both out.
        const ProcessResult decrypted = RunCli({"descifrar", "-", "-o", "-"}, encrypted.out, kKeyInEnvironment);
        ExpectSuccess(decrypted);
        EXPECT_EQ(decrypted.out, text);
    }
}

// The three spellings differ in how an option takes its value: a separate word, "=" or attached,
// and a global option before the command or "--" before a file; InFolder replaces "{d}" with the
// folder's path.
TEST(Cli, RoundTripThroughFilesWithEachSpellingOfTheOptions) {
    const struct {
        const char* name;
        std::vector<std::string> encrypt, decrypt;
    } cases[] = {
        {"short", {"cifrar", "-k", "{d}/clave", "{d}/texto", "-o", "{d}/cifrado"},
         {"descifrar", "-k", "{d}/clave", "{d}/cifrado", "-o", "{d}/descifrado"}},
        {"long", {"--clave-archivo", "{d}/clave", "cifrar", "--salida", "{d}/cifrado", "{d}/texto"},
         {"descifrar", "--clave-archivo={d}/clave", "--salida={d}/descifrado", "{d}/cifrado"}},
        {"attached", {"cifrar", "-k{d}/clave", "-o{d}/cifrado", "--", "{d}/texto"},
         {"descifrar", "-k{d}/clave", "-o{d}/descifrado", "{d}/cifrado"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        // The text holds a UTF-8 "í" and LF line ends, which text mode must give back unchanged
        // through the file round trip.
        const std::string text = "Primera línea\nsegunda\n";
        folder.Write("texto", text);
        folder.Write("clave", "secreta\n");
        const ProcessResult encrypted = RunCli(InFolder(c.encrypt, folder.Path()));
        ExpectSuccess(encrypted);
        // With -o naming a file, nothing at all may reach standard output.
        EXPECT_EQ(encrypted.out, "");
        const ProcessResult decrypted = RunCli(InFolder(c.decrypt, folder.Path()));
        ExpectSuccess(decrypted);
        EXPECT_EQ(decrypted.out, "");
        EXPECT_EQ(folder.Read("descifrado"), text);
    }
}

TEST(Cli, BinaryRoundTripOfALargeFileKeepsEveryByte) {
    TemporaryFolder folder;
    // (3 << 20) + 7 is 3145735 bytes, so the data ends in a piece that is not whole.
    const std::string bytes = RandomString((3 << 20) + 7, 1);  // more than any single read or write
    const std::string key = RandomString(40, 2);                 // any bytes; only the first 32 count
    // The key file is read up to its first line end, so the key is cut at the first '\n'; if the
    // random bytes hold none, find returns npos and all 40 are kept.
    const std::string keyLine = key.substr(0, key.find('\n'));
    folder.Write("datos", bytes);
    folder.Write("clave", keyLine + "\n");

    ExpectSuccess(RunCli({"cifrar", "--binario", "-k", folder / "clave", folder / "datos", "-o", folder / "cifrado"}));
    // Under --binario the bytes are encrypted as they are, so the file equals CifrarCadena of the
    // raw bytes.
    EXPECT_EQ(folder.Read("cifrado"), CifrarCadena(bytes, keyLine));

    const ProcessResult decrypted = RunCli({"descifrar", "--binario", "-k", folder / "clave", folder / "cifrado"});
    ExpectSuccess(decrypted);
    // EXPECT_TRUE keeps a failure from printing two strings of over 3 MiB.
    EXPECT_TRUE(decrypted.out == bytes);
}

// Only the first line of a key file counts, its LF or CR LF dropped, and -k takes precedence over
// VELVARIN_CLAVE.
TEST(Cli, EachKeySourceGivesTheSameKey) {
    const struct {
        const char* name;
        const char* keyFile;  // nullptr: no -k
        Environment environment;
    } cases[] = {
        {"file ending in LF", "secreta\nsegunda línea\n", {}},
        {"file ending in CR LF", "secreta\r\nsegunda línea\r\n", {}},
        {"file without line end", "secreta", {}},
        {"environment", nullptr, kKeyInEnvironment},
        {"file before environment", "secreta\n", KeyInEnvironment("otra")},
    };
    const std::string expected = CifrarCadena("hola", "secreta");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        std::vector<std::string> args = {"cifrar"};
        // Write returns the path of the file it made, which becomes the -k value.
        if (c.keyFile) args.insert(args.end(), {"-k", folder.Write("clave", c.keyFile)});
        const ProcessResult result = RunCli(args, "hola", c.environment);
        ExpectSuccess(result);
        EXPECT_EQ(result.out, expected);
    }
}

TEST(Cli, TextModeEncryptsWhatTheWindowWouldAndBinarioTakesBytes) {
    TemporaryFolder folder;
    // LF becomes CR LF, an existing CR LF stays, a lone CR stays.
    const std::string utf8 = "Año 5 €\nfin\r\nuno\rdos\n";
    const std::string windows1252 = "A\xF1o 5 \x80\r\nfin\r\nuno\rdos\r\n";
    folder.Write("clave-utf8", "contraseña\n");
    folder.Write("clave-1252", "contrase\xF1" "a\n");
    // Text mode turns both the UTF-8 text and the UTF-8 key into Windows-1252, so both runs below
    // must give this one result.
    const std::string expected = CifrarCadena(windows1252, "contrase\xF1" "a");

    const ProcessResult text = RunCli({"cifrar", "-k", folder / "clave-utf8"}, utf8);
    ExpectSuccess(text);
    EXPECT_EQ(text.out, expected);
    const ProcessResult binary = RunCli({"cifrar", "--binario", "-k", folder / "clave-1252"}, windows1252);
    ExpectSuccess(binary);
    EXPECT_EQ(binary.out, expected);

    // Back: UTF-8 with LF in text mode, the Windows-1252 bytes under --binario.
    const ProcessResult decrypted = RunCli({"descifrar", "-k", folder / "clave-utf8"}, expected);
    ExpectSuccess(decrypted);
    // Decrypting in text mode turns CR LF back into LF and leaves the lone CR as it was.
    EXPECT_EQ(decrypted.out, "Año 5 €\nfin\nuno\rdos\n");
    const ProcessResult raw = RunCli({"descifrar", "--binario", "-k", folder / "clave-1252"}, expected);
    ExpectSuccess(raw);
    EXPECT_EQ(raw.out, windows1252);
}

TEST(Cli, BinarioAcceptsBytesThatAreNotUtf8) {
    // The length 8 is given because the text holds a zero byte, at which a plain C string would
    // end.
    const std::string bytes("\xFF\xFE\x00\x81 fin\n", 8);
    const ProcessResult encrypted = RunCli({"cifrar", "--binario"}, bytes, kKeyInEnvironment);
    ExpectSuccess(encrypted);
    EXPECT_EQ(encrypted.out, CifrarCadena(bytes, "secreta"));
    EXPECT_EQ(RunCli({"descifrar", "--binario"}, encrypted.out, kKeyInEnvironment).out, bytes);
}

TEST(Cli, VersionAndHelp) {
    const ProcessResult version = RunCli({"--version"});
    ExpectSuccess(version);
    // The version, then the AES implementation in use (this process runs on
    // the same processor, so it chooses the same one).
    EXPECT_EQ(version.out, std::string("velvarin-cli " VELVARIN_VERSION " (AES: ") +
                               CipherPathName(ActiveCipherPath()) + ")\n");

    // Both spellings of help, after a command, must print the whole help with status 0.
    for (const char* option : {"--help", "-h"}) {
        const ProcessResult help = RunCli({"cifrar", option});
        ExpectSuccess(help);
        for (const char* part : {"Uso: velvarin-cli cifrar", "velvarin-cli descifrar", "velvarin-cli generar",
                                 "velvarin-cli evaluar", "--salida", "--clave-archivo", "VELVARIN_CLAVE", "--binario",
                                 "Estado de salida", "Ejemplo"}) {
            // Each missing part is named in the failure message.
            EXPECT_NE(help.out.find(part), std::string::npos) << part;
        }
    }
}

}  // namespace
}  // namespace velvarin::cli::test
