// velvarin-cli on hostile texts and hostile files. Every case ends in the
// right result, or in one error line and a non-zero status: never a crash, a
// lost file, a temporary file left behind, or the key shown.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "BuildFlavour.h"
#include "CliCase.h"
#include "CliProcess.h"
#include "EncryptedTextParts.h"
#include "Placeholders.h"
#include "ProcessWatch.h"
#include "codec/Base64.h"
#include "cli/Transform.h"
#include "envelope/Envelope.h"

namespace velvarin::cli::test {
namespace {

const std::string kOld = "contenido anterior\n";

using velvarin::test::Header;
using velvarin::test::kNobody;
using velvarin::test::ReplaceAll;
using velvarin::test::Text;

// The CLI run by another user: root passes every permission check, so the
// file cases that rest on permissions drop to "nobody" through setpriv.
Invocation AsNobody(std::vector<std::string> args, Environment environment) {
    Invocation invocation;
    invocation.environment = std::move(environment);
    if (geteuid() != 0) {
        invocation.args = std::move(args);
        return invocation;
    }
    invocation.program = "/usr/bin/setpriv";
    invocation.args = {"--reuid=" + std::to_string(kNobody), "--regid=" + std::to_string(kNobody), "--clear-groups",
                 kCliPath};
    invocation.args.insert(invocation.args.end(), args.begin(), args.end());
    return invocation;
}

// A file of `size` zero bytes that takes no room on the disk.
std::string SparseFile(const TemporaryFolder& folder, const std::string& name, off_t size) {
    const std::string path = folder / name;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(ftruncate(fd, size), 0) << path;
    close(fd);
    return path;
}

// Runs the CLI on files, with no input and its standard error kept in
// `errors`, for runs of a gibibyte that stay silent for longer than a hang
// would elsewhere.
int RunOnFiles(const std::vector<std::string>& arguments, std::string& errors) {
    Invocation invocation;
    invocation.args = arguments;
    invocation.environment = kKeyInEnvironment;
    invocation.hangTimeoutMs = 15 * 60 * 1000;
    const ProcessResult result = RunProcess(invocation);
    errors = WithoutWeakKeyWarning(result.err);
    return result.exitCode >= 0 ? result.exitCode : -result.signal;
}

TEST(HostileCli, TextsThatAreNotWhatTheyClaim) {
    const std::string encrypted = CifrarCadena("hola\r\nadi\xF3s", kTestKey);
    const std::string lineEnd = "\r\n";
    const std::string withNul = encrypted.substr(0, 8) + std::string(1, '\0') + encrypted.substr(8);
    const CliCase cases[] = {
        // Text mode reads UTF-8; what is not UTF-8 is named by its first byte.
        {"a lone continuation byte", {"cifrar"}, "ab\x80" "cd", kKeyInEnvironment, kFailure, "",
         "el texto no es UTF-8 v\xC3\xA1lido (byte 3)"},
        {"a sequence cut at the end", {"cifrar"}, "hola\xC3", kKeyInEnvironment, kFailure, "",
         "el texto no es UTF-8 v\xC3\xA1lido (byte 5)"},
        {"an overlong form", {"cifrar"}, "a\xC0\xAF", kKeyInEnvironment, kFailure, "",
         "el texto no es UTF-8 v\xC3\xA1lido (byte 2)"},
        {"a surrogate", {"cifrar"}, "\xED\xA0\x80", kKeyInEnvironment, kFailure, "",
         "el texto no es UTF-8 v\xC3\xA1lido (byte 1)"},
        {"past U+10FFFF", {"cifrar"}, "x\xF4\x90\x80\x80", kKeyInEnvironment, kFailure, "",
         "el texto no es UTF-8 v\xC3\xA1lido (byte 2)"},
        {"UTF-16 with its byte order mark", {"cifrar"}, std::string("\xFF\xFEh\0o\0", 6), kKeyInEnvironment, kFailure,
         "", "el texto no es UTF-8 v\xC3\xA1lido (byte 1)"},
        {"a key that is not UTF-8", {"cifrar"}, "hola", KeyInEnvironment("clave\xFF"), kFailure, "",
         "la clave no es UTF-8 v\xC3\xA1lido"},
        // Zero bytes are characters like any other.
        {"zero bytes in the text", {"cifrar"}, std::string("a\0b\0", 4), kKeyInEnvironment, 0,
         CifrarCadena(std::string("a\0b\0", 4), kTestKey), ""},
        {"zero bytes, --binario", {"cifrar", "--binario"}, std::string("\0\0\0", 3), kKeyInEnvironment, 0,
         CifrarCadena(std::string(3, '\0'), kTestKey), ""},
        {"zero bytes come back", {"descifrar"}, CifrarCadena(std::string("a\0b\0", 4), kTestKey), kKeyInEnvironment, 0,
         std::string("a\0b\0", 4), ""},
        {"a zero byte in the encrypted text", {"descifrar"}, withNul, kKeyInEnvironment, kFailure, "",
         "el texto cifrado no es Base64: car\xC3\xA1" "cter U+0000 no v\xC3\xA1lido en la l\xC3\xADnea 1, columna 9",
         kNotBase64Hint},
        // The character at fault is named as the user can recognise it.
        {"a character beyond ASCII in the encrypted text", {"descifrar"}, "AA\xC3\xB1" "A", kKeyInEnvironment, kFailure,
         "", "el texto cifrado no es Base64: car\xC3\xA1" "cter \xC2\xAB\xC3\xB1\xC2\xBB (U+00F1) no v\xC3\xA1lido en la l\xC3\xADnea 1, columna 3",
         kNotBase64Hint},
        {"a byte that starts no character", {"descifrar"}, "AA\xFF" "A", kKeyInEnvironment, kFailure, "",
         "el texto cifrado no es Base64: byte 0xFF no v\xC3\xA1lido en la l\xC3\xADnea 1, columna 3", kNotBase64Hint},
        {"a character cut short", {"descifrar"}, "AA\xE2\x82" "A", kKeyInEnvironment, kFailure, "",
         "el texto cifrado no es Base64: byte 0xE2 no v\xC3\xA1lido en la l\xC3\xADnea 1, columna 3", kNotBase64Hint},
        // Nothing, or nothing but line ends, gives no length header.
        {"empty input", {"descifrar"}, "", kKeyInEnvironment, kFailure, "",
         "no hay texto cifrado: la entrada est\xC3\xA1 vac\xC3\xAD" "a"},
        {"empty input, --binario", {"descifrar", "--binario"}, "", kKeyInEnvironment, kFailure, "",
         "no hay texto cifrado: la entrada est\xC3\xA1 vac\xC3\xAD" "a"},
        {"line ends only", {"descifrar"}, lineEnd + lineEnd, kKeyInEnvironment, kFailure, "",
         "no hay texto cifrado: la entrada est\xC3\xA1 vac\xC3\xAD" "a"},
        {"a text of 3 bytes", {"descifrar"}, Text("abc"), kKeyInEnvironment, kFailure, "",
         "el texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: da 3 bytes, menos que los 4 de su cabecera"},
        // The length header.
        {"a negative length, no blocks", {"descifrar"}, Text(Header(0xFFFFFFFF)), kKeyInEnvironment, 0, "", ""},
        {"a negative length with blocks", {"descifrar"}, Text(Header(0xFFFFFFFF) + std::string(16, 'x')),
         kKeyInEnvironment, kFailure, "",
         "el texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: su cabecera indica una longitud negativa (-1), "
         "pero contiene 16 bytes",
         kDamagedHint},
        {"the largest length, no blocks", {"descifrar"}, Text(Header(0x7FFFFFFF)), kKeyInEnvironment, kFailure, "",
         "el texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: su cabecera indica 2147483647 bytes y solo "
         "contiene 0",
         kDamagedHint},
        {"a body that is not whole blocks", {"descifrar", "--binario"},
         Text(Header(3) + "\x01\x02\x03\x04\x05"), kKeyInEnvironment, kFailure, "",
         "el texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: tras su cabecera hay 5 bytes, que no son "
         "bloques enteros de 16",
         kDamagedHint},
    };
    for (const CliCase& c : cases) ExpectRun(c);
}

TEST(HostileCli, ForgedLengthsUnderAMemoryLimit) {
    // A length header with no blocks behind it, run where a large allocation
    // fails: storage reserved on the header's account would turn the error
    // below into an out-of-memory one.
    Invocation invocation;
    invocation.environment = kKeyInEnvironment;
    if (velvarin::test::kBuiltWithAddressSanitizer) {
        // The sanitizer reserves terabytes of address space, so its own limit
        // stands in for the address space one.
        invocation.args = {"descifrar"};
        invocation.environment["ASAN_OPTIONS"] = "max_allocation_size_mb=64:allocator_may_return_null=1";
    } else {
        invocation.program = "/bin/sh";
        invocation.args = {"-c", "ulimit -v 262144 && exec \"$0\" descifrar", kCliPath};
    }
    for (const std::uint32_t length : {0x7FFFFFFFu, 0x40000000u, 0x10000001u}) {
        for (const std::size_t body : {0u, 16u}) {
            SCOPED_TRACE(std::to_string(length) + " claimed, " + std::to_string(body) + " there");
            invocation.input = Text(Header(length) + std::string(body, 'x'));
            const ProcessResult result = RunProcess(invocation);
            EXPECT_EQ(result.exitCode, kFailure);
            EXPECT_EQ(result.err, FailureLines("el texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: su cabecera "
                                               "indica " + std::to_string(length) + " bytes y solo contiene " +
                                                   std::to_string(body),
                                               kDamagedHint));
            EXPECT_EQ(result.out, "");
        }
    }
}

TEST(HostileCli, UnreadableInputAndUnwritableFolder) {
    TemporaryFolder folder;
    const std::string input = folder.Write("texto.txt", "hola");
    chmod(input.c_str(), 0);
    const std::string old = folder.Write("salida.txt", kOld);
    chmod(old.c_str(), 0666);                   // the file is writable,
    chmod(folder.Path().c_str(), 0555);         // its folder is not

    const ProcessResult unreadable = RunProcess(AsNobody({"cifrar", input}, kKeyInEnvironment));
    EXPECT_EQ(unreadable.exitCode, kFailure);
    EXPECT_EQ(unreadable.err, "velvarin-cli: no se puede abrir el archivo \xC2\xAB" + input +
                                  "\xC2\xBB: permiso denegado\n");
    EXPECT_EQ(unreadable.out, "");

    const ProcessResult unwritable = RunProcess(AsNobody({"cifrar", "-o", old}, kKeyInEnvironment));
    EXPECT_EQ(unwritable.exitCode, kFailure);
    EXPECT_EQ(unwritable.err, "velvarin-cli: no se puede crear el archivo \xC2\xAB" + old +
                                  "\xC2\xBB: permiso denegado\n");
    EXPECT_EQ(folder.Read("salida.txt"), kOld);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"salida.txt", "texto.txt"}));
    chmod(folder.Path().c_str(), 0700);  // so that the folder can be removed
}

// As the shell's ">" would: a file the user may not write is not replaced,
// though its folder would let the program rename a new one over it.
TEST(HostileCli, OutputFileTheUserMayNotWriteIsKept) {
    TemporaryFolder folder;
    chmod(folder.Path().c_str(), 0777);
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
    };
    std::vector<Case> cases = {{"the user's own read-only file", geteuid() == 0 ? kNobody : geteuid(), 0444}};
    if (geteuid() == 0) cases.push_back({"another user's file", 0, 0644});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string old = folder.Write("salida.txt", kOld);
        ASSERT_EQ(chown(old.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(old.c_str(), c.mode), 0);
        const ProcessResult result = RunProcess(AsNobody({"cifrar", "-o", old}, kKeyInEnvironment));
        EXPECT_EQ(result.exitCode, kFailure);
        EXPECT_EQ(result.err, FailureLines("no se puede escribir el archivo \xC2\xAB" + old + "\xC2\xBB: permiso denegado"));
        struct stat info {};
        ASSERT_EQ(stat(old.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
        EXPECT_EQ(folder.Read("salida.txt"), kOld);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"salida.txt"});
        std::filesystem::remove(old);
    }
}

// A standard stream closed at the start: no file the program opens takes
// its number; closed input is no text, closed output no place for a result.
TEST(HostileCli, ClosedStandardStreams) {
    TemporaryFolder folder;
    const std::string input = folder.Write("texto.txt", "hola");
    const std::string encrypted = CifrarCadena("hola", kTestKey);
    const struct {
        const char* name;
        std::vector<int> closed;
        std::vector<std::string> args;  // "{out}" is the output file
        int exitCode;
        std::string written;  // to the output file, or to standard output
        std::string err;
    } cases[] = {
        {"input closed, output to a file", {STDIN_FILENO}, {"cifrar", "-o", "{out}"}, kFailure, "",
         FailureLines("no se puede leer la entrada est\xC3\xA1ndar: est\xC3\xA1 cerrada",
                      "indique el archivo del texto como argumento")},
        {"input closed, a file given", {STDIN_FILENO}, {"cifrar", input, "-o", "{out}"}, 0, encrypted, ""},
        {"output closed", {STDOUT_FILENO}, {"cifrar", input}, kFailure, "",
         FailureLines("no se puede escribir en la salida est\xC3\xA1ndar: est\xC3\xA1 cerrada",
                      "indique un archivo para el resultado con -o ARCHIVO")},
        {"error closed, output to a file", {STDERR_FILENO}, {"cifrar", input, "-o", "{out}"}, 0, encrypted, ""},
        {"all closed, a file given", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}, {"cifrar", input, "-o", "{out}"}, 0,
         encrypted, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = folder / "salida.txt";
        Invocation invocation;
        invocation.environment = kKeyInEnvironment;
        invocation.closed = c.closed;
        invocation.args = ReplaceAll(c.args, "{out}", out);
        const ProcessResult result = RunProcess(invocation);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(WithoutWeakKeyWarning(result.err), c.err);
        const bool toFile = std::filesystem::exists(out);
        EXPECT_EQ(toFile ? folder.Read("salida.txt") : result.out, c.written);
        EXPECT_EQ(folder.Names(), (c.written.empty() ? std::vector<std::string>{"texto.txt"}
                                                     : std::vector<std::string>{"salida.txt", "texto.txt"}));
        std::filesystem::remove(out);
    }
}

// A file whose size reads as 0 though it has content, as those of /proc.
TEST(HostileCli, FileThatTellsNoSizeIsReadToItsEnd) {
    std::ifstream file("/proc/version", std::ios::binary);
    std::ostringstream version;
    version << file.rdbuf();
    ASSERT_FALSE(version.str().empty());
    const ProcessResult encrypted = RunCli({"cifrar", "--binario", "/proc/version"}, "", kKeyInEnvironment);
    EXPECT_EQ(encrypted.exitCode, 0) << encrypted.err;
    EXPECT_EQ(DescifrarCadena(encrypted.out, kTestKey), version.str());
}

TEST(HostileCli, FullDevice) {
    const ProcessResult result = RunCli({"cifrar", "-o", "/dev/full"}, "hola", kKeyInEnvironment);
    EXPECT_EQ(result.exitCode, kFailure);
    EXPECT_EQ(result.err,
              "velvarin-cli: no se puede escribir el archivo \xC2\xAB/dev/full\xC2\xBB: no queda espacio en el "
              "dispositivo\n");
    EXPECT_EQ(result.out, "");
}

TEST(HostileCli, FullFileSystemKeepsTheOldFile) {
    // A 1 MiB file system of its own, in a mount namespace of its own, so
    // that nothing outside sees it. The encrypted text does not fit.
    Invocation probe;
    probe.program = "/usr/bin/unshare";
    probe.args = {"--mount", "--propagation", "private", "true"};
    if (RunProcess(probe).exitCode != 0) GTEST_SKIP() << "no mount namespace here (needs root or user namespaces)";
    TemporaryFolder folder;
    const std::string input = folder.Write("grande.txt", std::string(1 << 20, 'x'));
    const std::string disk = folder / "disco";
    std::filesystem::create_directory(disk);
    const std::string script =
        "mount -t tmpfs -o size=1m tmpfs \"$1\" || exit 99\n"
        "printf '%s' \"$3\" > \"$1/salida.txt\"\n"
        "\"$0\" cifrar --binario \"$2\" -o \"$1/salida.txt\" 2>\"$1.err\"\n"
        "echo \"status $?\"\n"
        "ls -A \"$1\"\n"
        "cat \"$1/salida.txt\"\n";
    Invocation invocation;
    invocation.program = "/usr/bin/unshare";
    invocation.args = {"--mount", "--propagation", "private", "/bin/sh", "-c", script, kCliPath, disk, input, kOld};
    invocation.environment = kKeyInEnvironment;
    const ProcessResult result = RunProcess(invocation);
    if (result.exitCode == 99) GTEST_SKIP() << "cannot mount a tmpfs here: " << result.err;
    EXPECT_EQ(result.out, "status 1\nsalida.txt\n" + kOld);
    EXPECT_EQ(folder.Read("disco.err"), "velvarin-cli: no se puede escribir el archivo \xC2\xAB" + disk +
                                 "/salida.txt\xC2\xBB: no queda espacio en el dispositivo\n");
}

// Block i of a numbered text: i in 16 hexadecimal digits, ASCII and so the
// same in text mode, and a block lost, doubled or put in the wrong place shows.
// The digits are written by hand: a formatted print for each of the 2^26
// blocks, written and then checked, cost seconds.
void NumberedBlocks(std::vector<char>& chunk, std::uint64_t firstBlock) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t at = 0; at < chunk.size(); at += 16) {
        std::uint64_t number = firstBlock + at / 16;
        for (int digit = 15; digit >= 0; --digit, number >>= 4) chunk[at + digit] = kDigits[number & 15];
    }
}

TEST(HostileCli, OneGibibyteText) {
    // Past 2^30 bytes, so that a 32-bit count that is doubled or quadrupled
    // on the way (Base64 sizes) overflows; its text is about 1.4 G
    // characters, most of the way to the length header's limit.
    constexpr std::uint64_t kSize = std::uint64_t{1} << 30;
    TemporaryFolder folder;
    const std::uintmax_t room = std::filesystem::space(folder.Path()).available;
    if (room < (std::uintmax_t{4} << 30)) GTEST_SKIP() << "needs 4 GiB of disk, has " << (room >> 20) << " MiB";
    std::vector<char> chunk(1 << 20);
    {
        std::ofstream plain(folder / "numerado.txt", std::ios::binary);
        for (std::uint64_t at = 0; at < kSize; at += chunk.size()) {
            NumberedBlocks(chunk, at / 16);
            plain.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        }
        ASSERT_TRUE(plain.good());
    }
    std::string errors;
    ASSERT_EQ(RunOnFiles({"cifrar", folder / "numerado.txt", "-o", folder / "cifrado.txt"}, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    EXPECT_EQ(std::filesystem::file_size(folder / "cifrado.txt"), Base64EncodedSize(4 + kSize));

    ASSERT_EQ(RunOnFiles({"descifrar", folder / "cifrado.txt", "-o", folder / "descifrado.txt"}, errors), 0)
        << errors;
    EXPECT_EQ(errors, "");
    ASSERT_EQ(std::filesystem::file_size(folder / "descifrado.txt"), kSize);
    std::ifstream decrypted(folder / "descifrado.txt", std::ios::binary);
    std::vector<char> expected(chunk.size());
    for (std::uint64_t at = 0; at < kSize; at += chunk.size()) {
        decrypted.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        NumberedBlocks(expected, at / 16);
        ASSERT_TRUE(chunk == expected) << "the decrypted text differs in the MiB at " << at;
    }
}

TEST(HostileCli, TextTooLongForTheLengthHeader) {
    TemporaryFolder folder;
    // Text mode learns the length only by converting the text: it stops
    // once the length is past the limit, so that a byte that is not UTF-8
    // further on is never reached.
    const off_t past = (off_t{1} << 31) + 8 * off_t{kFilePieceBytes};
    const std::string plain = SparseFile(folder, "grande.bin", past + 1);
    const int fd = open(plain.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_EQ(pwrite(fd, "\xFF", 1, past), 1);
    close(fd);
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text mode");
        std::vector<std::string> args = {"cifrar", plain, "-o", folder / "cifrado.txt"};
        if (binary) args.push_back("--binario");
        std::string errors;
        EXPECT_EQ(RunOnFiles(args, errors), kFailure);
        EXPECT_EQ(errors, "velvarin-cli: el texto es demasiado largo para cifrarlo: admite como m\xC3\xA1ximo "
                          "2147483647 bytes\n");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"grande.bin"});
    }
}

}  // namespace
}  // namespace velvarin::cli::test
