// File names beyond ASCII, as given on the command line: read, written,
// replaced by -o and named in messages. On Windows they travel as UTF-16.
#include <gtest/gtest.h>

#include <algorithm>

#include "CliProcess.h"
#include "envelope/Envelope.h"

namespace velvarin::cli::test {
namespace {

const char* const kNames[] = {
    "ma\xC3\xB1" "ana.txt",                          // ñ: Latin-1, and Windows-1252
    "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",  // Cyrillic: in no code page of Western Windows
    "nota \xF0\x9F\x98\x80.txt",                      // beyond the BMP: a surrogate pair in UTF-16
};

TEST(FileNames, BeyondAsciiAreReadWrittenAndReplaced) {
    for (const std::string name : kNames) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        const std::string plain = folder.Write(name, "hola\n");
        const std::string encrypted = folder.Write("cifrado " + name, "contenido anterior");

        const ProcessResult encrypting = RunCli({"cifrar", plain, "-o", encrypted}, "", kKeyInEnvironment);
        EXPECT_EQ(encrypting.exitCode, 0) << encrypting.err;
        EXPECT_EQ(folder.Read("cifrado " + name), CifrarCadena("hola\r\n", kTestKey));

        const ProcessResult decrypting =
            RunCli({"descifrar", encrypted, "-o", folder / ("vuelta " + name)}, "", kKeyInEnvironment);
        EXPECT_EQ(decrypting.exitCode, 0) << decrypting.err;
        EXPECT_EQ(folder.Read("vuelta " + name), "hola\n");
        std::vector<std::string> names = {"cifrado " + name, name, "vuelta " + name};
        std::sort(names.begin(), names.end());
        EXPECT_EQ(folder.Names(), names);

        const ProcessResult missing = RunCli({"cifrar", folder / ("falta " + name)}, "", kKeyInEnvironment);
        EXPECT_EQ(missing.exitCode, 1);
        EXPECT_EQ(missing.err,
                  FailureLines("no se puede abrir el archivo \xC2\xAB" + (folder / ("falta " + name)) + "\xC2\xBB: no existe"));
    }
}

}  // namespace
}  // namespace velvarin::cli::test
