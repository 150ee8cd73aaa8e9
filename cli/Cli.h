// velvarin-cli: encrypts and decrypts texts in Velvarin's encrypted text
// format, or in age's, from the command line.
#pragma once

#include <string>

namespace velvarin::cli {

// Runs the program on its arguments and returns the exit status: 0 on
// success, 1 when the operation fails, 2 for a command line it cannot use,
// 3 when --forzar wrote what deciphered from a text that failed a check. A
// failure leaves its line on standard error (and perhaps a hint after it),
// and leaves an output file as it was. Standard output gets nothing from an
// operation that fails, but for an age text that fails part way: its
// chunks that passed their check before are there already.
int Run(int argc, char* argv[]);

// The line that --version prints.
std::string VersionLine();

}  // namespace velvarin::cli
