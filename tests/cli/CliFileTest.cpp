// A regular file goes through velvarin-cli in pieces: what comes out, and
// every error, is what the same text gives through standard input, which is
// read whole. The texts put what must stay together (a UTF-8 sequence, a
// CR LF, a Base64 group, a cipher block) across the pieces' edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "CliProcess.h"
#include "charset/Windows1252.h"
#include "cli/Transform.h"
#include "envelope/Envelope.h"

namespace velvarin::cli::test {
namespace {

constexpr std::size_t kPiece = kFilePieceBytes;

std::string RandomText(std::size_t size, unsigned seed) {
    static const std::string alphabet = "abc xyz\n";
    std::mt19937 generator(seed);
    std::string text(size, '\0');
    for (auto& c : text) c = alphabet[generator() % alphabet.size()];
    return text;
}

// `text` with `insert` written over it at each of `places`.
std::string With(std::string text, const std::string& insert, std::initializer_list<std::size_t> places) {
    for (const std::size_t at : places) text.replace(at, insert.size(), insert);
    return text;
}

// The same command on the text as a file and through standard input.
void ExpectFileAsStandardInput(const std::vector<std::string>& args, const std::string& input, const char* what,
                               const Environment& environment = kKeyInEnvironment) {
    SCOPED_TRACE(what);
    TemporaryFolder folder;
    std::vector<std::string> withFile = args;
    withFile.push_back(folder.Write("entrada", input));
    const ProcessResult fromFile = RunCli(withFile, "", environment);
    const ProcessResult fromPipe = RunCli(args, input, environment);
    EXPECT_EQ(fromFile.exitCode, fromPipe.exitCode);
    EXPECT_EQ(fromFile.err, fromPipe.err);
    EXPECT_TRUE(fromFile.out == fromPipe.out) << fromFile.out.size() << " bytes against " << fromPipe.out.size();
}

TEST(CliFile, PiecesGiveWhatTheWholeTextGives) {
    const std::string plain = RandomText(2 * kPiece + 1000, 1);
    struct Case {
        const char* what;
        std::string text;
    };
    const Case texts[] = {
        {"CR LF across a piece's edge", With(plain, "\r\n", {kPiece - 1, 2 * kPiece - 1})},
        {"a lone CR at a piece's end", With(plain, "\rX", {kPiece - 1})},
        {"LF right after a piece", With(plain, "a\n", {kPiece - 1})},
        {"two- to four-byte characters across the edges",
         With(With(plain, "\xC3\xB1", {kPiece - 1}), "\xE2\x82\xAC\xF0\x9F\x98\x80", {2 * kPiece - 2})},
        {"exactly one piece", plain.substr(0, kPiece)},
        {"one byte past a piece", plain.substr(0, kPiece + 1)},
        {"empty", ""},
    };
    for (const Case& c : texts) {
        ExpectFileAsStandardInput({"cifrar"}, c.text, c.what);
        ExpectFileAsStandardInput({"cifrar", "--binario"}, c.text, c.what);
        const std::string encrypted = RunCli({"cifrar", "--binario"}, c.text, kKeyInEnvironment).out;
        ExpectFileAsStandardInput({"descifrar"}, encrypted, c.what);
        ExpectFileAsStandardInput({"descifrar", "--binario"}, encrypted, c.what);
    }
}

TEST(CliFile, DecryptedTextCrossesThePiecesAsAWhole) {
    // Deciphered pieces end on whole blocks, at even offsets: behind one odd
    // byte, every CR LF pair (or CR and other byte) straddles any such edge.
    for (const std::string pair : {"\r\n", "\rQ"}) {
        std::string plain = "x";
        while (plain.size() < 2 * kPiece) plain += pair;
        const std::string encrypted = CifrarCadena(plain, "secreta");
        ExpectFileAsStandardInput({"descifrar"}, encrypted, "text mode");
        ExpectFileAsStandardInput({"descifrar", "--binario"}, encrypted, "binary");
    }
}

TEST(CliFile, ErrorsFoundLateAreTheWholeTextsErrors) {
    const std::string plain = RandomText(3 * kPiece, 3);
    const std::string encrypted = CifrarCadena(plain, "secreta");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string input;
    };
    const Case cases[] = {
        {"bad UTF-8 in the third piece", {"cifrar"}, With(plain, "\xFF", {2 * kPiece + 5})},
        {"UTF-8 cut at a piece's edge", {"cifrar"}, With(plain, "\xC3 ", {kPiece - 1})},
        {"a character Windows-1252 lacks, in the second piece", {"cifrar"}, With(plain, "\xE2\x98\x83", {kPiece + 7})},
        {"not Base64 at the very end", {"descifrar"}, encrypted + "*"},
        {"not Base64 in the middle", {"descifrar", "--binario"}, With(encrypted, "*", {encrypted.size() / 2})},
        {"cut short", {"descifrar", "--binario"}, encrypted.substr(0, encrypted.size() / 2 / 66 * 66)},
    };
    for (const Case& c : cases) {
        ExpectFileAsStandardInput(c.args, c.input, c.what);
        EXPECT_EQ(RunCli(c.args, c.input, kKeyInEnvironment).out, "") << c.what;
    }
}

// A plain text from a pipe longer than what is held while its length is
// unknown is enciphered as it arrives, its blocks waiting in a temporary file
// that leaves nothing behind; where none can be made, it is held whole. A
// long encrypted text from a pipe is read again from such a file.
TEST(CliFile, LongTextsFromAPipeGiveWhatTheFileGives) {
    const std::size_t held = kHeldPipeTextBytes;
    const std::string plain = With(With(RandomText(held + kPiece, 5), "\r\n", {held - 1}), "\xC3\xB1", {held + 99});
    const std::string encrypted = CifrarCadena(plain, "secreta");
    TemporaryFolder temporary;
    Environment environment = kKeyInEnvironment;
    environment["TMPDIR"] = temporary.Path();
    ExpectFileAsStandardInput({"cifrar"}, plain, "text mode", environment);
    ExpectFileAsStandardInput({"cifrar", "--binario"}, plain, "binary", environment);
    ExpectFileAsStandardInput({"cifrar"}, With(plain, "\xFF", {held + 5}), "bad UTF-8 past what is held", environment);
    ExpectFileAsStandardInput({"descifrar", "--binario"}, encrypted, "decrypted", environment);
    ExpectFileAsStandardInput({"descifrar"}, encrypted + "*", "not Base64 at the end", environment);
    EXPECT_EQ(temporary.Names(), std::vector<std::string>{});

    environment["TMPDIR"] = temporary / "falta";  // no temporary file: held in memory
    ExpectFileAsStandardInput({"cifrar", "--binario"}, plain, "binary, held", environment);
    ExpectFileAsStandardInput({"descifrar", "--binario"}, encrypted, "decrypted, held", environment);

    // Into a file named by -o, which no one sees until it is complete, the
    // text goes as it comes, its start put right at the end: no temporary
    // file is needed, and a failure on the way leaves no file.
    const ProcessResult intoFile = RunCli({"cifrar", "-o", temporary / "salida"}, plain, environment);
    EXPECT_EQ(intoFile.exitCode, 0) << intoFile.err;
    EXPECT_TRUE(temporary.Read("salida") == CifrarCadena(Utf8ToWindows1252(plain, LineEnds::Convert), "secreta"));
    std::filesystem::remove(temporary / "salida");
    const ProcessResult failed = RunCli({"cifrar", "-o", temporary / "salida"}, With(plain, "\xFF", {held + 5}), environment);
    EXPECT_EQ(failed.exitCode, kFailure);
    EXPECT_EQ(temporary.Names(), std::vector<std::string>{});
}

// A file replaced by -o keeps its old content when the text turns out
// damaged after a first piece was already written.
TEST(CliFile, DamageFoundLateLeavesTheOutputFileAsItWas) {
    TemporaryFolder folder;
    const std::string encrypted = CifrarCadena(RandomText(3 * kPiece, 4), "secreta");
    folder.Write("salida", "contenido anterior\n");
    const ProcessResult result =
        RunCli({"descifrar", "--binario", folder.Write("entrada", encrypted + "*"), "-o", folder / "salida"}, "", kKeyInEnvironment);
    EXPECT_EQ(result.exitCode, 1);
    const std::string line = std::to_string(std::count(encrypted.begin(), encrypted.end(), '\n') + 1);
    EXPECT_EQ(result.err, FailureLines("el texto cifrado no es Base64: car\xC3\xA1" "cter \xC2\xAB*\xC2\xBB no v\xC3\xA1lido en la "
                                       "l\xC3\xADnea " + line + ", columna 1",
                                       kNotBase64Hint));
    EXPECT_EQ(folder.Read("salida"), "contenido anterior\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"entrada", "salida"}));
}

}  // namespace
}  // namespace velvarin::cli::test
