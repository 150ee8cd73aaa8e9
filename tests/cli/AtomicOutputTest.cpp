// -o replaces its file as a whole or not at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "CliProcess.h"
#include "Placeholders.h"
#include "envelope/Envelope.h"

namespace velvarin::cli::test {
namespace {

// Content written into an output file before a run: finding it unchanged afterwards shows a failed
// run left the file alone, and finding something else shows the file was replaced.
const std::string kOld = "contenido anterior\n";

// Returns the permission bits, including setuid, setgid and sticky, with the file type masked off,
// so they compare directly with octals such as 0640. If stat fails, a nonfatal failure naming the
// path is recorded and the zeroed struct gives 0.
mode_t Permissions(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(AtomicOutput, ReplacesAnExistingFileAndKeepsItsPermissions) {
    TemporaryFolder folder;
    const std::string out = folder.Write("salida.txt", kOld);
    // 0640 differs from the 0600 a new file gets under the umask of 022 in the next test, so a
    // replacement that did not carry the old mode over would show here.
    chmod(out.c_str(), 0640);

    const ProcessResult result = RunCli({"cifrar", "-o", out}, "hola", kKeyInEnvironment);
    EXPECT_EQ(result.exitCode, 0);
    // Only a warning about the key may appear on standard error; anything left after removing it
    // fails the test.
    EXPECT_EQ(WithoutWeakKeyWarning(result.err), "");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(folder.Read("salida.txt"), CifrarCadena("hola", "secreta"));
    EXPECT_EQ(Permissions(out), 0640u);
    // The folder listing holds only the target, so no temporary file used for the replacement was
    // left beside it.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"salida.txt"});
}

TEST(AtomicOutput, NewFileIsForItsOwnerLessTheUmask) {
    const struct {
        mode_t umask, expected;
    } cases[] = {{022, 0600}, {0277, 0400}};
    for (const auto& c : cases) {
        // The trace prints the umask in decimal, so 022 appears as 18.
        SCOPED_TRACE(c.umask);
        // A new folder per case keeps nuevo.txt absent, so the run creates the file rather than
        // replacing one whose mode it would keep.
        TemporaryFolder folder;
        Invocation invocation;
        invocation.args = {"cifrar", "-o", folder / "nuevo.txt"};
        invocation.input = "hola";
        invocation.environment = kKeyInEnvironment;
        invocation.umask = c.umask;
        EXPECT_EQ(RunProcess(invocation).exitCode, 0);
        EXPECT_EQ(Permissions(folder / "nuevo.txt"), c.expected);
    }
}

TEST(AtomicOutput, FailureLeavesTheOldFileAndNoTemporaryFile) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        Environment environment;
        std::optional<rlim_t> fileSizeLimit;
        std::string message;  // after "velvarin-cli: "; "{out}" is the output's path
    } cases[] = {
        {"the text fails", {"descifrar"}, "AAAA", kKeyInEnvironment, {},
         "el texto cifrado está incompleto o dañado: da 3 bytes, menos que los 4 de su cabecera"},
        {"the key fails after the output was opened", {"cifrar"}, "hola", {}, {},
         "no hay clave: indíquela con --clave-archivo ARCHIVO o con la variable de entorno VELVARIN_CLAVE, o "
         "ejecute velvarin-cli en un terminal para que la pida"},
        // The file size limit makes the write itself fail part way.
        {"the write fails", {"cifrar"}, std::string(1000, 'x'), kKeyInEnvironment, 100,
         "no se puede escribir el archivo «{out}»: el archivo es demasiado grande"},
    };
    for (const auto& c : cases) {
        // Each failure is tried both over an existing file and where no file exists yet: the first
        // must keep its old content, the second must create nothing.
        for (const bool exists : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (exists ? ", replacing" : ", new file"));
            TemporaryFolder folder;
            const std::string out = folder / "salida.txt";
            if (exists) folder.Write("salida.txt", kOld);
            Invocation invocation;
            invocation.args = c.args;
            // -o and the path are appended after each case's command, so every case writes to the
            // same salida.txt.
            invocation.args.insert(invocation.args.end(), {"-o", out});
            invocation.input = c.input;
            // The second case's empty environment gives no key, and with standard input piped
            // there is no terminal to ask for one, so the key lookup fails.
            invocation.environment = c.environment;
            invocation.fileSizeLimit = c.fileSizeLimit;
            const ProcessResult result = RunProcess(invocation);

            EXPECT_EQ(result.exitCode, 1);
            // ReplaceAll puts the real output path where a message has {out}, which only the write
            // failure's message contains.
            EXPECT_EQ(result.err, "velvarin-cli: " + velvarin::test::ReplaceAll(c.message, "{out}", out) + "\n");
            EXPECT_EQ(result.out, "");
            if (exists) {
                EXPECT_EQ(folder.Names(), std::vector<std::string>{"salida.txt"});
                EXPECT_EQ(folder.Read("salida.txt"), kOld);
            } else {
                // Without an earlier file the folder must stay empty: neither a partial salida.txt
                // nor a temporary file may remain.
                EXPECT_EQ(folder.Names(), std::vector<std::string>{});
            }
        }
    }
}

TEST(AtomicOutput, UnusableTargetsAreReportedAndCreateNothing) {
    TemporaryFolder folder;
    // The folder carpeta is the second target, and it is the only entry the test folder may hold
    // after each run.
    std::filesystem::create_directory(folder / "carpeta");
    const struct {
        std::string target, message;
    } cases[] = {
        {folder / "no/salida.txt", "no se puede crear el archivo «" + folder / "no/salida.txt" + "»: no existe la carpeta"},
        {folder / "carpeta", "no se puede escribir «" + folder / "carpeta" + "»: es una carpeta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const ProcessResult result = RunCli({"cifrar", "-o", c.target}, "hola", kKeyInEnvironment);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "velvarin-cli: " + c.message + "\n");
        // After each refusal the folder still holds only carpeta, so neither the missing folder no
        // nor a temporary file was created.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"carpeta"});
        // Nothing was written inside the folder that was named as the target.
        EXPECT_TRUE(std::filesystem::is_empty(folder / "carpeta"));
    }
}

TEST(AtomicOutput, OutputMayBeTheInputFile) {
    TemporaryFolder folder;
    const std::string path = folder.Write("texto.txt", "hola\n");
    // The same path is both input and -o, with empty standard input, so the input must be read
    // before the file is replaced. The expected "hola\r\n" shows that text mode turned the file's
    // LF into CR LF before encrypting.
    EXPECT_EQ(RunCli({"cifrar", path, "-o", path}, "", kKeyInEnvironment).exitCode, 0);
    EXPECT_EQ(folder.Read("texto.txt"), CifrarCadena("hola\r\n", "secreta"));
}

TEST(AtomicOutput, SymbolicLinkStaysAndItsFileIsReplaced) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "datos");
    folder.Write("datos/real.txt", kOld);
    // The relative target datos/real.txt is resolved from the link's own folder, so the link
    // reaches the file written just above.
    std::filesystem::create_symlink("datos/real.txt", folder / "enlace.txt");

    EXPECT_EQ(RunCli({"cifrar", "-o", folder / "enlace.txt"}, "hola", kKeyInEnvironment).exitCode, 0);
    // The link must still be a link after the run: the encrypted text replaces the file it points
    // to, not the link itself.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "enlace.txt"));
    EXPECT_EQ(folder.Read("datos/real.txt"), CifrarCadena("hola", "secreta"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"datos", "enlace.txt"}));
}

// A link that points to no file yet: the file is created where it points,
// through a chain of links, relative or absolute, and the links stay.
TEST(AtomicOutput, DanglingSymbolicLinkGetsItsFileCreated) {
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "datos");
    const struct {
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::string created;
    } cases[] = {
        {{{"enlace.txt", "datos/nuevo.txt"}}, "datos/nuevo.txt"},
        {{{"enlace.txt", folder / "datos/nuevo.txt"}}, "datos/nuevo.txt"},
        {{{"enlace.txt", "datos/otro-enlace"}, {"datos/otro-enlace", "nuevo.txt"}}, "datos/nuevo.txt"},
    };
    // The three cases reach datos/nuevo.txt through a relative link, an absolute link, and a chain
    // of two links whose second, relative target is resolved from datos.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.links.back().second);
        for (const auto& [name, target] : c.links) std::filesystem::create_symlink(target, folder / name);
        const ProcessResult result = RunCli({"cifrar", "-o", folder / "enlace.txt"}, "hola", kKeyInEnvironment);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        for (const auto& link : c.links) EXPECT_TRUE(std::filesystem::is_symlink(folder / link.first)) << link.first;
        EXPECT_EQ(folder.Read(c.created), CifrarCadena("hola", "secreta"));
        // Removing the links and the created file, then checking that only an empty datos remains,
        // readies the next case and shows no temporary file was left in either folder.
        for (const auto& link : c.links) std::filesystem::remove(folder / link.first);
        std::filesystem::remove(folder / c.created);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"datos"}));
        EXPECT_TRUE(std::filesystem::is_empty(folder / "datos"));
    }
    // Into a folder that does not exist: refused, and the link stays as it was.
    std::filesystem::create_symlink("falta/nuevo.txt", folder / "enlace.txt");
    // Here the link's target lies in the folder falta, which does not exist.
    const ProcessResult result = RunCli({"cifrar", "-o", folder / "enlace.txt"}, "hola", kKeyInEnvironment);
    EXPECT_EQ(result.exitCode, 1);
    // The message names the link as given with -o, not the path it points to.
    EXPECT_EQ(result.err, FailureLines("no se puede crear el archivo \xC2\xAB" + folder / "enlace.txt" +
                                       "\xC2\xBB: no existe la carpeta"));
    // Even when the run is refused, the link is neither removed nor replaced.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "enlace.txt"));
}

TEST(AtomicOutput, PipeIsWrittenDirectlyNotReplaced) {
    TemporaryFolder folder;
    const std::string fifo = folder / "tuberia";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reader opens the FIFO on another thread. Its open blocks until a writer opens the FIFO,
    // and it then reads until the writer closes it.
    auto reader = std::async(std::launch::async, [&] {
        std::ifstream in(fifo, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    });
    // The program must open the FIFO and write into it; a file renamed over the path would replace
    // the FIFO, and the reader would get nothing.
    const ProcessResult result = RunCli({"cifrar", "-o", fifo}, "hola", kKeyInEnvironment);
    EXPECT_EQ(result.exitCode, 0);
    // If the run failed without opening the FIFO, opening and closing a write end lets the
    // reader's open return and see end of file, so reader.get() below does not wait forever.
    if (result.exitCode != 0) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // release the reader
    EXPECT_EQ(reader.get(), CifrarCadena("hola", "secreta"));
    // The path is still a FIFO afterwards, so nothing was renamed over it.
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
}

}  // namespace
}  // namespace velvarin::cli::test
