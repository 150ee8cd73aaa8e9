/*
 * Entry point: hands the arguments to RunVelvarin and returns its code.
 */
#include "app/Startup.h"

int main(int argc, char** argv) { return velvarin::app::RunVelvarin(argc, argv); }
