// The key stays secret: velvarin-cli never shows or writes it, whatever
// goes wrong, and its memory cannot be read through a core dump or by
// another process of the same user.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BuildFlavour.h"
#include "CliProcess.h"
#include "EncryptedTextParts.h"
#include "Placeholders.h"
#include "ProcessWatch.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"
#if VELVARIN_HAVE_AGE
#include "age/Age.h"
#endif

namespace velvarin::cli::test {
namespace {

using velvarin::test::AsAnotherUserThanRoot;
using velvarin::test::InFolder;
using velvarin::test::kNobody;
using velvarin::test::MemoryHolds;
using velvarin::test::ProcFilesOwnedByRoot;
using velvarin::test::StatusField;
using velvarin::test::WaitUntilAsleep;

// Distinctive, so that no other text holds it by chance; its "ñ" differs
// between UTF-8 and the Windows-1252 bytes that are encrypted with.
const std::string kKey = "Qz7-clave-\xC3\xB1" "and\xC3\xBA-distintiva-9Kx";
const std::string kKeyWindows1252 = "Qz7-clave-\xF1" "and\xFA-distintiva-9Kx";
// Its two ends, the same in both forms: a leak of the whole key, or of a part
// cut at either end, holds at least one.
const std::string kKeyEnds[] = {"Qz7-clave-", "distintiva-9Kx"};

std::string ContentsOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(CliSecrets, KeyIsNeverShownNorWritten) {
    const std::string encrypted = CifrarCadena("hola", kKeyWindows1252);
    const std::string forged = Base64Encode(reinterpret_cast<const std::uint8_t*>("\x64\0\0\0"), 4);
    const Environment inEnvironment = KeyInEnvironment(kKey);
    const struct {
        const char* name;
        std::vector<std::string> args;  // "{d}" stands for the test's folder
        std::string input;
        Environment environment;
    } cases[] = {
        {"encrypt to standard output", {"cifrar"}, "hola", inEnvironment},
        {"encrypt to a file, key from a file", {"cifrar", "-k", "{d}/clave", "-o", "{d}/salida"}, "hola", {}},
        {"decrypt", {"descifrar", "-o", "{d}/salida"}, encrypted, inEnvironment},
        {"decrypt, --binario", {"descifrar", "--binario"}, encrypted, inEnvironment},
        {"decrypt what is not Base64", {"descifrar"}, "no es Base64", inEnvironment},
        {"decrypt a forged length header", {"descifrar"}, forged, inEnvironment},
        {"encrypt what is not UTF-8", {"cifrar"}, "\xFF", inEnvironment},
        {"output folder missing", {"cifrar", "-o", "{d}/falta/salida"}, "hola", inEnvironment},
        {"key outside Windows-1252", {"cifrar"}, "hola", KeyInEnvironment(kKey + "\xE2\x98\x83")},
        {"key not UTF-8", {"descifrar"}, encrypted, KeyInEnvironment(kKey + "\xFF")},
        {"key as an argument", {"cifrar", "--clave=" + kKey}, "hola", {}},
        {"key as an argument, short form", {"cifrar", "-c", kKey}, "hola", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        folder.Write("clave", kKey + "\n");
        const ProcessResult result = RunCli(InFolder(c.args, folder.Path()), c.input, c.environment);
        for (const std::string& end : kKeyEnds) {
            EXPECT_EQ(result.out.find(end), std::string::npos) << "standard output holds the key";
            EXPECT_EQ(result.err.find(end), std::string::npos) << "standard error holds the key: " << result.err;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
            if (entry.path().filename() == "clave" || !entry.is_regular_file()) continue;
            const std::string content = ContentsOf(entry.path());
            for (const std::string& end : kKeyEnds) {
                EXPECT_EQ(content.find(end), std::string::npos) << entry.path() << " holds the key";
            }
        }
    }
}

TEST(CliSecrets, ProcessIsNotDumpable) {
    // A process that is not dumpable has the files under /proc/<pid> owned by
    // root, so that no other process of its user can read its memory or its
    // environment (which may hold the key). To see that, the program must run
    // as another user than root: as nobody when the tests run as root.
    std::vector<std::string> argv = AsAnotherUserThanRoot({kCliPath, "cifrar"});
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    std::string path = "PATH=/usr/bin:/bin", key = "VELVARIN_CLAVE=clave";
    char* environment[] = {path.data(), key.data(), nullptr};

    // The program waits on its input, a pipe that stays open until the
    // checks are done.
    int input[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execve(args[0], args.data(), environment);
        _exit(127);
    }
    close(input[0]);

    const bool waiting = WaitUntilAsleep(pid, "velvarin-cli");
    EXPECT_TRUE(waiting) << "the program did not come to wait on its input";
    if (waiting) {
        const std::string uids = StatusField(pid, "Uid");
        const uid_t runsAs = static_cast<uid_t>(std::stoul(uids));
        EXPECT_NE(runsAs, 0u) << uids;
        EXPECT_TRUE(geteuid() != 0 || runsAs == kNobody) << uids;
        EXPECT_TRUE(ProcFilesOwnedByRoot(pid)) << "the process is dumpable";
    }

    close(input[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

#if VELVARIN_HAVE_AGE
// While velvarin-cli streams a long age text, nothing in its memory holds
// the passphrase any longer: not its own copy, nor the decryptor's, nor its
// environment, where it came from. It is watched from outside, its input
// held back halfway.
TEST(CliSecrets, ThePassphraseIsGoneWhileALongAgeTextStreams) {
    if (geteuid() != 0) GTEST_SKIP() << "reading the memory of a process that is not dumpable takes root";
    if (velvarin::test::kBuiltWithAddressSanitizer) {
        GTEST_SKIP() << "the sanitizer's runtime keeps a copy of the environment of its own, out of the program's reach";
    }
    const std::string passphrase = "Wq9-frase-de-paso-distintiva-4Zr";
    const std::string plain = velvarin::test::RandomString(4 << 20, 3);
    const std::string text = age::Encrypt(plain, passphrase, age::Form::Armored, 1);

    PipeSession cli({"descifrar"}, KeyInEnvironment(passphrase));
    // Waiting for its text, it has not read its environment yet: the scan
    // finds the passphrase there.
    ASSERT_TRUE(WaitUntilAsleep(cli.Pid(), "velvarin-cli"));
    EXPECT_TRUE(MemoryHolds(cli.Pid(), passphrase)) << "the scan does not see the process's memory";

    const std::size_t half = text.size() / 2;
    cli.Write(text.substr(0, half));
    ASSERT_TRUE(cli.WaitForOutput(age::kChunkBytes));
    ASSERT_TRUE(WaitUntilAsleep(cli.Pid(), "velvarin-cli"));
    EXPECT_FALSE(MemoryHolds(cli.Pid(), passphrase)) << "the passphrase is still in memory while the text streams";

    cli.Write(text.substr(half));
    const ProcessResult result = cli.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.out == plain);
}
#endif

}  // namespace
}  // namespace velvarin::cli::test
