// velvarin-cli on Windows: the UTF-16 command line, handed on in UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/Utf16.h"
#include "platform/Hardening.h"

namespace {

// Messages are UTF-8: a console shows them as such while the program runs,
// and gets its own code page back after.
class ConsoleOutputInUtf8 {
public:
    ConsoleOutputInUtf8() : previous_(GetConsoleOutputCP()) {
        if (previous_ != 0) SetConsoleOutputCP(CP_UTF8);
    }
    ~ConsoleOutputInUtf8() {
        if (previous_ != 0) SetConsoleOutputCP(previous_);
    }
    ConsoleOutputInUtf8(const ConsoleOutputInUtf8&) = delete;
    ConsoleOutputInUtf8& operator=(const ConsoleOutputInUtf8&) = delete;

private:
    UINT previous_;  // 0 without a console
};

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    velvarin::KeepMemoryPrivate();
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(velvarin::cli::Utf16ToUtf8(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const ConsoleOutputInUtf8 utf8;
    return velvarin::cli::Run(argc, pointers.data());
}
