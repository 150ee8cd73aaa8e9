#include "cli/Cli.h"

int main(int argc, char* argv[]) {
    velvarin::cli::DisableCoreDumps();
    return velvarin::cli::Run(argc, argv);
}
