/*
 * Calls KeepMemoryPrivate before anything else, then returns Run's result as the exit code.
 */
#include "cli/Cli.h"
#include "platform/Hardening.h"

int main(int argc, char* argv[]) {
    velvarin::KeepMemoryPrivate();
    return velvarin::cli::Run(argc, argv);
}
