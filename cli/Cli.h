// velvarin-cli: encrypts and decrypts texts in Velvarin's encrypted text
// format from the command line.
#pragma once

#include <string>

namespace velvarin::cli {

// Runs the program on its arguments and returns the exit status: 0 on
// success, 1 when the operation fails, 2 for a command line it cannot use.
// A failure leaves one line on standard error and nothing on standard output.
int Run(int argc, char* argv[]);

// The line that --version prints.
std::string VersionLine();

}  // namespace velvarin::cli
