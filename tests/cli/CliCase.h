// A row of a table of velvarin-cli runs: what the program is given and what
// it should give back, and the check of one run.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliProcess.h"
#include "Placeholders.h"

namespace velvarin::cli::test {

struct CliCase {
    const char* name;
    std::vector<std::string> args;  // "{d}" stands for the folder ExpectRun is given
    std::string input;
    Environment environment;
    int exitCode;
    std::string out;      // all of standard output
    std::string message;  // after "velvarin-cli: ", when it fails; "{d}" as in args
    std::string hint = {};
};

// Runs velvarin-cli as `c` says and checks its exit status, its standard
// output, and its standard error: empty on success, else the failure's lines.
inline void ExpectRun(const CliCase& c, const std::string& folder = {}) {
    SCOPED_TRACE(c.name);
    const ProcessResult result = RunCli(velvarin::test::InFolder(c.args, folder), c.input, c.environment);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out, c.out);
    const std::string message = velvarin::test::InFolder(c.message, folder);
    EXPECT_EQ(WithoutWeakKeyWarning(result.err), c.exitCode == 0 ? "" : FailureLines(message, c.hint));
}

}  // namespace velvarin::cli::test
