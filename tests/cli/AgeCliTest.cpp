// velvarin-cli and the age format: cifrar --formato age, descifrar telling
// the format by itself, the failures with their hints, a gibibyte in flat
// memory, and texts exchanged both ways with the age program itself.
//
// velvarin-cli always encrypts at scrypt's work factor 18 (a second or more
// each time), so the texts it only has to read are made here at the lightest
// work factor instead.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "BuildFlavour.h"
#include "CliProcess.h"
#include "CostlyAgeText.h"
#include "EncryptedTextParts.h"
#include "MangledArmor.h"
#include "ProcessWatch.h"
#include "age/Age.h"
#include "age/Armor.h"
#include "charset/Windows1252.h"
#include "envelope/Envelope.h"

namespace velvarin::cli::test {
namespace {

// Passed to age::Encrypt as the work factor, so texts that the CLI only has to read are derived
// almost at once.
constexpr int kLightWork = 1;

// Longer than the 32 bytes the legacy format takes: age takes it whole.
const std::string kPassphrase = "una contraseña de más de treinta y dos bytes";
// Every run gets the passphrase through its environment, so the CLI reads it without prompting on
// a terminal.
const Environment kPassphraseInEnvironment = KeyInEnvironment(kPassphrase);

// AgeInterop's SetUp requires this program; the other tests use only velvarin-cli and the library.
constexpr const char* kAgeProgram = "/usr/bin/age";
// The age payload chunk size; plain texts below are sized around one, two and three chunks with
// it.
constexpr std::size_t kChunk = age::kChunkBytes;

using velvarin::test::RandomString;

// Encrypts with the library at the lightest work factor and the test passphrase, armored unless
// told otherwise.
std::string LightAge(std::string_view plain, age::Form form = age::Form::Armored) {
    return age::Encrypt(plain, kPassphrase, form, kLightWork);
}

// Success means exit status 0 and an empty standard error, so a hint or warning printed on a good
// run also fails.
void ExpectSuccess(const ProcessResult& result) {
    EXPECT_EQ(result.exitCode, 0) << result.err << result.out;
    EXPECT_EQ(result.err, "");
}

TEST(AgeCli, CifrarWritesArmoredOrBinaryAgeThatDescifrarReadsBack) {
    TemporaryFolder folder;
    // kChunk + 5000 bytes gives one full chunk and a shorter last one.
    const std::string plain = RandomString(kChunk + 5000, 7);

    // Armored, from standard input to standard output.
    const ProcessResult armored = RunCli({"cifrar", "--formato", "age"}, plain, kPassphraseInEnvironment);
    ExpectSuccess(armored);
    EXPECT_TRUE(armored.out.starts_with("-----BEGIN AGE ENCRYPTED FILE-----\n")) << armored.out.substr(0, 40);
    EXPECT_TRUE(armored.out.ends_with("\n-----END AGE ENCRYPTED FILE-----\n"));
    // The library reads the CLI's text, which checks the CLI's writer against the library's reader
    // at factor 18.
    EXPECT_EQ(age::Decrypt(armored.out, kPassphrase), plain);  // at work factor 18, read by the library

    // Binary, from a file to a file.
    folder.Write("texto", plain);
    ExpectSuccess(RunCli({"cifrar", "--formato=age", "--binario", folder / "texto", "-o", folder / "texto.age"}, "",
                         kPassphraseInEnvironment));
    const std::string binary = folder.Read("texto.age");
    // The binary header begins with the version line, then the scrypt stanza, whose line ends with
    // the work factor " 18".
    EXPECT_TRUE(binary.starts_with("age-encryption.org/v1\n-> scrypt ")) << binary.substr(0, 40);
    EXPECT_NE(binary.find(" 18\n"), std::string::npos);
    // descifrar gets no format option and must recognise binary age from the file itself.
    const ProcessResult back = RunCli({"descifrar", folder / "texto.age"}, "", kPassphraseInEnvironment);
    ExpectSuccess(back);
    EXPECT_EQ(back.out, plain);
}

TEST(AgeCli, ThePassphraseTypedOnTheTerminalCountsWhole) {
    TemporaryFolder folder;
    const std::string input = folder.Write("texto", "hola");
    TerminalSession session({"cifrar", "--formato", "age", input, "-o", folder / "texto.age"});
    // With no key in the environment, the CLI prompts on the terminal, and asks twice when it
    // encrypts.
    ASSERT_TRUE(session.WaitFor("Clave: "));
    session.Type(kPassphrase + "\n");
    ASSERT_TRUE(session.WaitFor("Repita la clave: "));
    session.Type(kPassphrase + "\n");
    const ProcessResult result = session.Finish();
    ASSERT_EQ(result.exitCode, 0) << result.out;

    const std::string text = folder.Read("texto.age");
    EXPECT_EQ(age::Decrypt(text, kPassphrase), "hola");
    // The first 32 bytes of the passphrase must not open the text.
    EXPECT_THROW(age::Decrypt(text, kPassphrase.substr(0, 32)), age::EWrongPassphrase);
}

TEST(AgeCli, DescifrarTellsTheFormatByItself) {
    std::string crlf;
    // Every LF, including those ending the begin and end lines, becomes CR LF.
    for (const char c : LightAge("hola")) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> args;
        std::string plain;
    } cases[] = {
        {"legacy", CifrarCadena("hola\r\nadi\xF3s", Utf8ToWindows1252(kPassphrase, LineEnds::Keep)), {}, "hola\nadiós"},
        {"armored", LightAge("hola"), {}, "hola"},
        {"armored, blank lines around", "\n \t\n" + LightAge("hola") + "\n\n", {}, "hola"},
        {"armored, CR LF line ends", crlf, {}, "hola"},
        {"binary", LightAge(std::string("\0\r\n\xFF", 4), age::Form::Binary), {}, std::string("\0\r\n\xFF", 4)},
        // --binario concerns the legacy format; age gives its bytes as they are either way.
        {"armored, --binario", LightAge("a\r\nb"), {"--binario"}, "a\r\nb"},
    };
    TemporaryFolder folder;
    // Each case runs twice, piped and from a file, since format detection must work on both
    // inputs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"descifrar"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult piped = RunCli(args, c.text, kPassphraseInEnvironment);
        ExpectSuccess(piped);
        EXPECT_EQ(piped.out, c.plain);

        // The file path goes after any flags, so the same argument list serves both runs.
        args.push_back(folder.Write("cifrado", c.text));
        const ProcessResult fromFile = RunCli(args, "", kPassphraseInEnvironment);
        ExpectSuccess(fromFile);
        EXPECT_EQ(fromFile.out, c.plain);
    }
}

// Every failure: exit status 1, the reason and, where it helps, a hint on
// standard error; nothing on standard output but chunks that passed their
// check; no file at all with -o.
TEST(AgeCli, FailuresExitWithTheReasonAndAHintAndReleaseOnlySoundChunks) {
    // 2 * kChunk + 10 bytes gives three chunks, two full and a 10-byte last one, so damage can hit
    // the second chunk or the last can be cut away.
    const std::string plain = RandomString(2 * kChunk + 10, 7);
    const std::string binary = LightAge(plain, age::Form::Binary);
    // This is the offset of the first payload chunk. It skips "\n--- " (5 bytes), the 43-character
    // Base64 header MAC, its newline, and the 16-byte nonce that opens the payload.
    const std::size_t payload = binary.find("\n--- ") + 5 + 43 + 1 + 16;
    std::string secondChunkAltered = binary;
    // Each chunk on the wire is kChunk bytes plus a 16-byte tag, so this flips a bit 100 bytes
    // into the second chunk. The first chunk still authenticates, and only it is released.
    secondChunkAltered[payload + kChunk + 16 + 100] ^= 1;
    std::string otherRecipient = binary;
    // Renaming the stanza type leaves no scrypt stanza, as in a text made for public-key
    // recipients.
    otherRecipient.replace(otherRecipient.find("-> scrypt"), 9, "-> X25519");
    std::string tooMuchWork = binary;
    // At work factor 1 the stanza line ends " 1\n"; this makes it ask for 23, one above the
    // accepted maximum of 22.
    tooMuchWork.replace(tooMuchWork.find(" 1\n"), 3, " 23\n");
    std::string armorAltered = LightAge("hola");
    // Offset 50 lies in the first Base64 line, after the 35-byte begin line; the character put
    // there is not Base64.
    armorAltered[50] = '.';
    // The first 100 bytes keep the begin line and part of the body, but not the end line.
    const std::string armorCut = LightAge("hola").substr(0, 100);

    const std::string kDamaged = "el texto cifrado está dañado o ha sido modificado.";
    const struct {
        const char* what;
        std::string text;
        std::string passphrase;
        std::string released;
        std::string message;
        std::string hint;  // empty: none
    } cases[] = {
        {"a wrong passphrase", binary, "otra", "", "la clave no es correcta para este texto.",
         "la clave debe ser exactamente la que se usó al cifrar, con sus mayúsculas, acentos y espacios"},
        {"the second chunk altered", secondChunkAltered, kPassphrase, plain.substr(0, kChunk), kDamaged,
         "el fragmento 2 del contenido no supera su autenticación"},
        {"the last chunk cut off", binary.substr(0, payload + 2 * (kChunk + 16)), kPassphrase,
         plain.substr(0, 2 * kChunk), kDamaged, "el contenido termina sin su último fragmento"},
        {"no passphrase stanza", otherRecipient, kPassphrase, "",
         "el texto age no está cifrado con contraseña, sino para otros destinatarios (claves públicas): Velvarin "
         "solo abre textos age cifrados con contraseña.",
         "un texto cifrado con «age -r» o «age -R» se descifra con «age -d -i ARCHIVO», con la identidad (la clave "
         "privada) de uno de sus destinatarios"},
        {"work factor 23", tooMuchWork, kPassphrase, "",
         "el texto age pide a scrypt un factor de trabajo de 2^23, por encima del máximo que se admite, 2^22: "
         "descifrarlo exigiría demasiada memoria y tiempo.",
         ""},
        {"a space in the armor", armorAltered, kPassphrase, "",
         "el texto cifrado age no está bien formado: una línea no es Base64 canónico.",
         "copie el texto entero, desde «-----BEGIN AGE ENCRYPTED FILE-----» hasta «-----END AGE ENCRYPTED "
         "FILE-----», sin cambiar, quitar ni añadir nada"},
        {"the armor cut short", armorCut, kPassphrase, "",
         "el texto cifrado age no está bien formado: falta la línea final «-----END AGE ENCRYPTED FILE-----».",
         "copie el texto entero, desde «-----BEGIN AGE ENCRYPTED FILE-----» hasta «-----END AGE ENCRYPTED "
         "FILE-----», sin cambiar, quitar ni añadir nada"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The message and the optional hint are each one line prefixed with the program name. With
        // no hint, only the message line is expected.
        const std::string expectedErr =
            "velvarin-cli: " + c.message + "\n" + (c.hint.empty() ? "" : "velvarin-cli: pista: " + c.hint + "\n");
        // The wrong-passphrase case differs from the others only through this per-case
        // environment.
        const Environment environment = KeyInEnvironment(c.passphrase);
        const ProcessResult toStandardOutput = RunCli({"descifrar"}, c.text, environment);
        EXPECT_EQ(toStandardOutput.exitCode, kFailure);
        EXPECT_EQ(toStandardOutput.err, expectedErr);
        // Comparing with == inside EXPECT_TRUE keeps a large output out of the failure report,
        // which prints only its size.
        EXPECT_TRUE(toStandardOutput.out == c.released) << toStandardOutput.out.size() << " bytes released";

        // With -o nothing may be left behind: even when sound chunks reach standard output in the
        // piped run, the folder must stay empty.
        const ProcessResult toFile = RunCli({"descifrar", "-o", folder / "descifrado"}, c.text, environment);
        EXPECT_EQ(toFile.exitCode, kFailure);
        EXPECT_EQ(toFile.err, expectedErr);
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{});
    }
}

// Expected as the whole of standard error after each repaired decryption below.
const std::string kLinesRemadeHint =
    "velvarin-cli: pista: los saltos de línea del texto cifrado se habían cambiado por el camino, como "
    "hacen el correo y los chats: se han rehecho, y el texto se ha descifrado y comprobado\n";

// An armored text as mail and chat leave it decrypts, from a file and from a
// pipe, with one line to say that its lines were remade.
TEST(AgeCli, MangledArmorsDecryptWithAHint) {
    const std::string plain = RandomString(kChunk + 3000, 9);  // two chunks
    TemporaryFolder folder;
    // MangledArmors gives named variants of the armored text as mail and chat reshape it. Each
    // must decrypt both piped and from a file, with -o.
    for (const auto& [what, mangled] : velvarin::test::MangledArmors(LightAge(plain))) {
        SCOPED_TRACE(what);
        const ProcessResult piped = RunCli({"descifrar"}, mangled, kPassphraseInEnvironment);
        EXPECT_EQ(piped.exitCode, 0);
        EXPECT_EQ(piped.err, kLinesRemadeHint);
        EXPECT_TRUE(piped.out == plain);

        // The file is read back and compared in full, since with -o nothing goes to standard
        // output.
        const ProcessResult fromFile = RunCli({"descifrar", folder.Write("cifrado", mangled), "-o", folder / "descifrado"},
                                              "", kPassphraseInEnvironment);
        EXPECT_EQ(fromFile.exitCode, 0);
        EXPECT_EQ(fromFile.err, kLinesRemadeHint);
        EXPECT_TRUE(folder.Read("descifrado") == plain);
    }
}

// What the repair cannot read, or reads into a text that fails, is refused
// with nothing written; the strict reading's words stand where the repair
// gave nothing, and a text too long to hold whole for it is told so.
TEST(AgeCli, WhatTheRepairCannotMendIsRefused) {
    const std::string text = LightAge(RandomString(3000, 9));
    const std::vector<std::string> lines = velvarin::test::ArmorLines(text);
    // cut loses 20 characters, 200 bytes into the body; changed swaps one character 100 bytes from
    // the end, inside the last chunk.
    std::string cut = text, changed = text;
    cut.erase(cut.find('\n') + 200, 20);
    changed[text.size() - 100] = changed[text.size() - 100] == 'A' ? 'B' : 'A';
    const std::string kDamaged = "velvarin-cli: el texto cifrado está dañado o ha sido modificado.\n";
    const std::string kNotWellFormed = "velvarin-cli: el texto cifrado age no está bien formado: ";
    const struct {
        const char* what;
        std::string text;
        std::string errStart;
        std::string errHolds;
    } cases[] = {
        {"a cut body", velvarin::test::Laid(velvarin::test::ArmorLines(cut), "> ", " "), kDamaged, ""},
        {"a changed character", velvarin::test::Laid(velvarin::test::ArmorLines(changed), "", ""), kDamaged, ""},
        {"two armors", text + text, kNotWellFormed, "pista: copie el texto entero"},
        {"longer than 64 MiB", std::string(age::kArmorBegin) + std::string((64 << 20) + 1, 'A') + std::string(age::kArmorEnd),
         kNotWellFormed, "pista: velvarin-cli rehace las líneas que el correo o un chat cambian solo en textos de "
                         "hasta 64 MiB, y este es mayor"},
    };
    TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs piped and from a file, and in both nothing may reach standard output.
        for (const bool fromFile : {false, true}) {
            const std::vector<std::string> args = fromFile ? std::vector<std::string>{"descifrar", folder.Write("cifrado", c.text)}
                                                           : std::vector<std::string>{"descifrar"};
            const ProcessResult result = RunCli(args, fromFile ? "" : c.text, kPassphraseInEnvironment);
            EXPECT_EQ(result.exitCode, kFailure);
            EXPECT_EQ(result.out, "");
            EXPECT_TRUE(result.err.starts_with(c.errStart)) << result.err;
            // An empty errHolds is found at position 0 of any string, so for the damaged cases
            // only the start of the message is checked.
            EXPECT_NE(result.err.find(c.errHolds), std::string::npos) << result.err;
        }
    }
}

// A text that asks scrypt for 2 GiB: one line says so before scrypt runs,
// and decryption goes on (stopped here, to spare the machine the work).
TEST(AgeCli, ACostlyTextIsToldOfBeforeScryptRuns) {
    // A PipeSession keeps the process running, so its standard error can be watched while it
    // works.
    PipeSession cli({"descifrar"}, kPassphraseInEnvironment);
    // The text's stanza asks for work factor 21, the 2 GiB case.
    cli.Write(velvarin::test::ArmoredAgeAsking(21, kPassphrase));
    cli.CloseInput();
    const std::string line = "velvarin-cli: aviso: este texto pide 2 GiB de memoria y unos ";
    // Waits for the end of the warning; the seconds in between are an estimate and are not
    // matched.
    ASSERT_TRUE(cli.WaitForError(" segundos para comprobar la clave.\n")) << line;
    const ProcessResult told = cli.Gathered();
    EXPECT_TRUE(told.err.starts_with(line)) << told.err;
    // Exactly one newline: the warning alone, with no failure line after it.
    EXPECT_EQ(std::count(told.err.begin(), told.err.end(), '\n'), 1) << told.err;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // After a pause the process must not have exited: a State starting with Z would mean it ended
    // right after the warning.
    EXPECT_FALSE(velvarin::test::StatusField(cli.Pid(), "State").starts_with("Z")) << "it stopped after the line";
}

TEST(AgeCli, FormatOptionMistakesAreUsageErrors) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"cifrar", "--formato"}, "la opción «--formato» necesita un valor: velvarin o age"},
        {{"cifrar", "--formato=pgp"}, "formato desconocido «pgp»: use velvarin o age"},
        {{"cifrar", "--formato", "AGE"}, "formato desconocido «AGE»: use velvarin o age"},
        {{"cifrar", "--formato", "age", "--formato=velvarin"}, "la opción «--formato» aparece más de una vez"},
        {{"descifrar", "--formato", "age"},
         "la opción «--formato» es solo para cifrar: descifrar reconoce el formato por sí mismo"},
    };
    // Each mistake exits with the usage status, one message line, and nothing on standard output.
    for (const auto& c : cases) {
        const ProcessResult result = RunCli(c.args, "hola", kPassphraseInEnvironment);
        EXPECT_EQ(result.exitCode, kUsage) << c.args.back();
        EXPECT_EQ(result.err, "velvarin-cli: " + c.message + "\n");
        EXPECT_EQ(result.out, "");
    }
    // The legacy format stays the default, and can be named.
    const ProcessResult named = RunCli({"cifrar", "--formato", "velvarin"}, "hola", kPassphraseInEnvironment);
    ExpectSuccess(named);
    // Naming velvarin gives exactly what CifrarCadena writes for the passphrase converted to
    // Windows-1252.
    EXPECT_EQ(named.out, CifrarCadena("hola", Utf8ToWindows1252(kPassphrase, LineEnds::Keep)));
}

// A gibibyte both ways through files: memory stays flat. The peak is
// scrypt's 256 MiB (work factor 18) and the program's few MiB of buffers;
// a sanitized program also keeps its shadow memory and freed blocks.
TEST(AgeCli, OneGibibyteBothWaysInFlatMemory) {
    constexpr std::uint64_t kSize = std::uint64_t{1} << 30;
    // Peak RSS bound in KiB: scrypt's 256 MiB plus 48 MiB of slack, or 112 MiB under
    // AddressSanitizer. Without it that is (256 + 48) * 1024 = 311296 KiB.
    constexpr long kMostKiB = (256 + (velvarin::test::kBuiltWithAddressSanitizer ? 112 : 48)) * 1024;
    TemporaryFolder folder;
    // The plain file, the encrypted one and then the decrypted one need up to three GiB on disk.
    if (std::filesystem::space(folder.Path()).available < (std::uintmax_t{3} << 30)) {
        GTEST_SKIP() << "needs 3 GiB of disk";
    }
    std::string block = RandomString(1 << 20, 7);
    {
        std::ofstream plain(folder / "grande", std::ios::binary);
        for (std::uint64_t at = 0; at < kSize; at += block.size()) {
            // Stamping the offset into the block's first 8 bytes makes each MiB differ, so a
            // repeated or misplaced MiB is caught when reading back.
            std::memcpy(block.data(), &at, sizeof at);  // each MiB its own
            plain.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        ASSERT_TRUE(plain.good());
    }
    // The peak resident memory, in KiB, as GNU time reports it last.
    const auto run = [&](std::vector<std::string> args) {
        Invocation invocation;
        invocation.program = "/usr/bin/time";
        invocation.args = {"-f", "%M", kCliPath};
        invocation.args.insert(invocation.args.end(), args.begin(), args.end());
        invocation.environment = kPassphraseInEnvironment;
        // The run may take up to 15 minutes before it is treated as hung.
        invocation.hangTimeoutMs = 15 * 60 * 1000;
        const ProcessResult result = RunProcess(invocation);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // rfind starts at size - 2 to step over the trailing newline, so only the last line is
        // parsed: from "...\n312000\n" stol reads 312000.
        return std::stol(result.err.substr(result.err.rfind('\n', result.err.size() - 2) + 1));
    };
    const long encryptKiB = run({"cifrar", "--formato", "age", folder / "grande", "-o", folder / "grande.age"});
    // Removing the plain file frees its gibibyte, and the decrypted output takes its path for the
    // check below.
    std::filesystem::remove(folder / "grande");
    const long decryptKiB = run({"descifrar", folder / "grande.age", "-o", folder / "grande"});
    EXPECT_LT(encryptKiB, kMostKiB);
    EXPECT_LT(decryptKiB, kMostKiB);
    // Records both peaks in the test report next to the pass or fail.
    RecordProperty("peak_rss_kib_encrypt", std::to_string(encryptKiB));
    RecordProperty("peak_rss_kib_decrypt", std::to_string(decryptKiB));

    // Size first, then content MiB by MiB, each expected block rebuilt with the same offset stamp
    // used when writing.
    ASSERT_EQ(std::filesystem::file_size(folder / "grande"), kSize);
    std::ifstream decrypted(folder / "grande", std::ios::binary);
    std::string read(block.size(), '\0');
    for (std::uint64_t at = 0; at < kSize; at += block.size()) {
        std::memcpy(block.data(), &at, sizeof at);
        decrypted.read(read.data(), static_cast<std::streamsize>(read.size()));
        ASSERT_TRUE(read == block) << "the decrypted text differs in the MiB at " << at;
    }
}

// --- With the age program itself ---

// The sizes texts are exchanged at: empty, one byte, around a chunk, and a
// few MiB.
const std::size_t kInteropSizes[] = {0, 1, kChunk - 1, kChunk, kChunk + 1, 3 * 1024 * 1024 + 7};

// age reads a passphrase only from a terminal: it runs on a pseudo-terminal
// here, and the passphrase is typed, twice when it encrypts.
void RunAge(const std::vector<std::string>& args, bool encrypt) {
    TerminalSession session(args, {}, kAgeProgram);
    // Each prompt is awaited before typing; if one never appears, the transcript shows what the
    // terminal did receive.
    ASSERT_TRUE(session.WaitFor("Enter passphrase")) << session.Transcript();
    session.Type(kPassphrase + "\n");
    if (encrypt) {
        ASSERT_TRUE(session.WaitFor("Confirm passphrase")) << session.Transcript();
        session.Type(kPassphrase + "\n");
    }
    const ProcessResult result = session.Finish();
    ASSERT_EQ(result.exitCode, 0) << result.out;
}

// Parameterised on binary (true) or armored (false) age texts, for both directions of exchange.
class AgeInterop : public ::testing::TestWithParam<bool> {
protected:
    // A missing age binary fails each test at setup instead of skipping it.
    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(kAgeProgram)) << "scripts/install-deps.sh installs age"; }
    TemporaryFolder folder_;
};

TEST_P(AgeInterop, WhatVelvarinCliWritesOpensWithAge) {
    const bool binary = GetParam();
    for (const std::size_t size : kInteropSizes) {
        SCOPED_TRACE(size);
        // The size doubles as the random seed, so each size gets its own plain text.
        const std::string plain = RandomString(size, static_cast<unsigned>(size));
        std::vector<std::string> args = {"cifrar", "--formato", "age", folder_.Write("texto", plain), "-o",
                                         folder_ / "texto.age"};
        // --binario makes the CLI write binary age; without it the output is armored.
        if (binary) args.push_back("--binario");
        ExpectSuccess(RunCli(args, "", kPassphraseInEnvironment));
        RunAge({"-d", "-o", folder_ / "descifrado", folder_ / "texto.age"}, false);
        // age makes its output file only once it has something to write.
        const bool made = std::filesystem::exists(folder_ / "descifrado");
        // A missing output file counts as empty, which matches only the plain text of size 0.
        EXPECT_TRUE((made ? folder_.Read("descifrado") : std::string()) == plain);
        // Removed so that the next size cannot pass on a leftover file.
        std::filesystem::remove(folder_ / "descifrado");
    }
}

TEST_P(AgeInterop, WhatAgeWritesOpensWithVelvarinCli) {
    const bool binary = GetParam();
    for (const std::size_t size : kInteropSizes) {
        SCOPED_TRACE(size);
        // The + 1 gives this direction seeds different from the other one.
        const std::string plain = RandomString(size, static_cast<unsigned>(size) + 1);
        std::vector<std::string> args = {"-p", "-o", folder_ / "texto.age", folder_.Write("texto", plain)};
        // -p makes age ask for a passphrase, and -a makes it write armor.
        if (!binary) args.insert(args.begin(), "-a");
        RunAge(args, true);
        // The CLI must read age's own armored or binary output with no format option.
        const ProcessResult result = RunCli({"descifrar", folder_ / "texto.age"}, "", kPassphraseInEnvironment);
        ExpectSuccess(result);
        EXPECT_TRUE(result.out == plain) << result.out.size() << " bytes";
        std::filesystem::remove(folder_ / "texto.age");
    }
}

// The name generator labels the two instances Armored and Binary.
INSTANTIATE_TEST_SUITE_P(AgeCli, AgeInterop, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Binary" : "Armored"; });

}  // namespace
}  // namespace velvarin::cli::test
