// A velvarin-cli built without the age format says so, with what to do
// instead, both when asked to write age and when given an age text.
#include <gtest/gtest.h>

#include "CliProcess.h"

namespace velvarin::cli::test {
namespace {

// One process runs per case; asking to encrypt to age exits with 2, while both age inputs to
// decrypt exit with 1.
TEST(WithoutAge, RefusesTheFormatByNameWithAHint) {
    // lines holds the whole expected standard error as FailureLines builds it; the armored and
    // binary inputs expect the same two lines, so both headers must be recognised as age.
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string input;
        int exitCode;
        std::string lines;
    } cases[] = {
        {"asked to encrypt to age", {"cifrar", "--formato", "age"}, "hola", 2,
         FailureLines("esta versión de velvarin-cli se compiló sin el formato age",
                      "sin «--formato age» cifra en el formato de Velvarin; para el formato age, use una "
                      "versión de velvarin-cli que lo tenga, como la de Linux")},
        {"armored age to decrypt", {"descifrar"}, "-----BEGIN AGE ENCRYPTED FILE-----\nYWdl\n", 1,
         FailureLines("el texto está en el formato age, y esta versión de velvarin-cli se compiló sin él",
                      "descífrelo con una versión de velvarin-cli que tenga el formato age, como la de Linux")},
        {"binary age to decrypt", {"descifrar"}, "age-encryption.org/v1\n-> scrypt", 1,
         FailureLines("el texto está en el formato age, y esta versión de velvarin-cli se compiló sin él",
                      "descífrelo con una versión de velvarin-cli que tenga el formato age, como la de Linux")},
    };
    for (const auto& c : cases) {
        // The three cases share the same assertions, so the trace names which case failed.
        SCOPED_TRACE(c.what);
        const ProcessResult result = RunCli(c.args, c.input, kKeyInEnvironment);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.lines);
        // A refused run must write nothing to standard output, not even part of a result.
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace velvarin::cli::test
