// The key asked on the terminal: no echo, asked twice to encrypt (once to
// decrypt or evaluate), and the terminal given back as it was on every way
// out.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>

#include "CliProcess.h"
#include "envelope/Envelope.h"
#include "keys/Strength.h"

namespace velvarin::cli::test {
namespace {

// The typed key and kKeyBytes are different byte strings, so a match with kKeyBytes shows the tool
// converts what is typed before encrypting with it.
const std::string kTypedKey = "contraseña";           // typed as UTF-8
const std::string kKeyBytes = "contrase\xF1" "a";      // what the window would encrypt with

// The core file size limit of a running process, from /proc.
std::string CoreLimit(pid_t pid) {
    // Reads the Linux per-process limits file.
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line)) {
        if (line.starts_with("Max core file size")) {
            // "Max core file size" is 18 characters, so the next field read is the soft limit,
            // such as "0" or "unlimited".
            std::istringstream fields(line.substr(18));
            std::string soft;
            fields >> soft;
            return soft;
        }
    }
    // Returned when the file or line is missing; it never equals "0", so the check fails.
    return "?";
}

// folder_ is declared before output_, whose initializer uses it; swapping them would build output_
// from an unconstructed folder.
class TerminalKey : public ::testing::Test {
protected:
    void SetUp() override { input_ = folder_.Write("texto.txt", "hola"); }

    TemporaryFolder folder_;
    std::string input_;
    std::string output_ = folder_ / "salida.txt";
};

TEST_F(TerminalKey, CifrarAsksTwiceWithoutEcho) {
    TerminalSession session({"cifrar", input_, "-o", output_});
    ASSERT_TRUE(session.WaitFor("Clave: "));
    EXPECT_FALSE(session.EchoOn());
    // A core limit of zero means no core dump can hold the typed key.
    EXPECT_EQ(CoreLimit(session.Pid()), "0");  // no core dump can hold the key
    session.Type(kTypedKey + "\n");
    ASSERT_TRUE(session.WaitFor("Repita la clave: "));
    EXPECT_FALSE(session.EchoOn());
    session.Type(kTypedKey + "\n");

    const ProcessResult result = session.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.out;
    // The file is expected to match encryption with kKeyBytes, not with the UTF-8 bytes that were
    // typed.
    EXPECT_EQ(folder_.Read("salida.txt"), CifrarCadena("hola", kKeyBytes));
    // "contrase" is the common prefix of both forms of the key, so neither may appear.
    EXPECT_EQ(result.out.find("contrase"), std::string::npos) << "the key was shown";
    // Echo must be back once the process has exited.
    EXPECT_TRUE(session.EchoOn());
}

TEST_F(TerminalKey, CifrarFailsWhenTheTwoKeysDiffer) {
    TerminalSession session({"cifrar", input_, "-o", output_});
    ASSERT_TRUE(session.WaitFor("Clave: "));
    session.Type("una\n");
    ASSERT_TRUE(session.WaitFor("Repita la clave: "));
    session.Type("otra\n");

    const ProcessResult result = session.Finish();
    EXPECT_EQ(result.exitCode, 1);
    // The message comes through the terminal, so its line ends as "\r\n".
    EXPECT_NE(result.out.find("velvarin-cli: las dos claves no coinciden\r\n"), std::string::npos) << result.out;
    // Only the input is left: no output file and no temporary file.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"texto.txt"});
    EXPECT_TRUE(session.EchoOn());
}

TEST_F(TerminalKey, DescifrarAsksOnce) {
    const std::string encrypted = folder_.Write("cifrado.txt", CifrarCadena("hola\r\nadi\xF3s", kKeyBytes));
    TerminalSession session({"descifrar", encrypted, "-o", output_});
    ASSERT_TRUE(session.WaitFor("Clave: "));
    session.Type(kTypedKey + "\n");

    const ProcessResult result = session.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out.find("Repita"), std::string::npos);
    // Decryption is expected to turn "\r\n" into "\n" and convert the text, so the file reads
    // "hola\nadiós".
    EXPECT_EQ(folder_.Read("salida.txt"), "hola\nadiós");
}

TEST_F(TerminalKey, EvaluarAsksOnceAndNeverShowsTheKey) {
    if (!keys::StrengthAvailable()) GTEST_SKIP() << "sin zxcvbn";
    TerminalSession session({"evaluar"});
    ASSERT_TRUE(session.WaitFor("Clave: "));
    EXPECT_FALSE(session.EchoOn());
    session.Type(kTypedKey + "\n");

    const ProcessResult result = session.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find("formato de Velvarin:"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("Repita"), std::string::npos);
    EXPECT_EQ(result.out.find("contrase"), std::string::npos) << "the key was shown";
    EXPECT_TRUE(session.EchoOn());
}

// An empty key at the first prompt ends the run with status 1, and the second prompt is never
// shown.
TEST_F(TerminalKey, EmptyKeyIsRefusedWithoutAskingAgain) {
    TerminalSession session({"cifrar", input_, "-o", output_});
    ASSERT_TRUE(session.WaitFor("Clave: "));
    session.Type("\n");

    const ProcessResult result = session.Finish();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.out.find("velvarin-cli: debe introducir la clave para la encriptación, la misma que utilizará "
                              "para desencriptar.\r\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("Repita"), std::string::npos);
    EXPECT_TRUE(session.EchoOn());
}

TEST_F(TerminalKey, SignalAtThePromptRestoresEchoAndRemovesTheTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        TerminalSession session({"cifrar", input_, "-o", output_});
        ASSERT_TRUE(session.WaitFor("Clave: "));
        ASSERT_FALSE(session.EchoOn());
        // Sent while the prompt is waiting and echo is off.
        kill(session.Pid(), signal);

        const ProcessResult result = session.Finish();
        // The process must die of the signal itself, not exit with a status.
        EXPECT_EQ(result.signal, signal);
        EXPECT_TRUE(session.EchoOn());
        // The temporary file must have been removed despite the signal.
        EXPECT_EQ(folder_.Names(), std::vector<std::string>{"texto.txt"});
    }
}

TEST_F(TerminalKey, AsksAgainAfterAStopSignal) {
    TerminalSession session({"descifrar", folder_.Write("cifrado.txt", CifrarCadena("hola", "clave")), "-o", output_});
    ASSERT_TRUE(session.WaitFor("Clave: "));
    // After the stop, the prompt must appear again with echo still off, and the key typed then is
    // used.
    kill(session.Pid(), SIGTSTP);
    ASSERT_TRUE(session.WaitFor("Clave: ")) << session.Transcript();
    EXPECT_FALSE(session.EchoOn());
    session.Type("clave\n");

    const ProcessResult result = session.Finish();
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(folder_.Read("salida.txt"), "hola");
}

}  // namespace
}  // namespace velvarin::cli::test
