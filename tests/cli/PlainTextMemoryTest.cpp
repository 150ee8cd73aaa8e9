// velvarin-cli leaves no plain text in memory it gives back. It runs here in
// this process, on a text that comes through a pipe (read whole, in a buffer
// that grows), while the allocation functions, replaced, look at every block
// as it is freed; so this is a program of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "CliProcess.h"
#include "cli/Cli.h"
#include "envelope/Envelope.h"

namespace {

// Plain globals: the hooks run inside the allocation functions.
bool g_watching = false;
const char* g_marker = nullptr;
std::size_t g_markerSize = 0;
std::size_t g_freedHoldingMarker = 0;

void Look(void* block) {
    if (!g_watching || block == nullptr) return;
    if (memmem(block, malloc_usable_size(block), g_marker, g_markerSize) != nullptr) ++g_freedHoldingMarker;
}

// Every block starts out zero, so that what a block held before it was
// given out again is not taken for what it was given for.
void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    std::memset(block, 0, malloc_usable_size(block));
    return block;
}

// The same on a boundary, as SecretBytes asks for its storage.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    void* block = std::aligned_alloc(align, (size / align + 1) * align);  // a whole number of alignments, never 0
    if (block == nullptr) throw std::bad_alloc();
    std::memset(block, 0, malloc_usable_size(block));
    return block;
}

void Free(void* block) noexcept {
    Look(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete[](void* block, std::align_val_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Free(block); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }

namespace velvarin::cli::test {
namespace {

// ASCII, so the same in UTF-8 and in Windows-1252.
const std::string kMarker = "texto-en-claro-7Qv";
const std::string kKey = "secreta";

// Runs velvarin-cli's Run in this process with `input` through a pipe as its
// standard input, and the result to `outputPath`; gives its exit status and
// counts, meanwhile, the freed blocks that held the marker.
int RunOnPipe(std::vector<std::string> args, const std::string& input, std::size_t& freedHoldingMarker) {
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const int savedInput = dup(STDIN_FILENO);
    dup2(pipeFds[0], STDIN_FILENO);
    close(pipeFds[0]);
    std::thread writer([fd = pipeFds[1], &input] {
        for (std::size_t at = 0; at < input.size();) {
            const ssize_t n = write(fd, input.data() + at, input.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        close(fd);
    });

    std::vector<char*> argv{const_cast<char*>("velvarin-cli")};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    setenv("VELVARIN_CLAVE", kKey.c_str(), 1);
    g_marker = kMarker.data();
    g_markerSize = kMarker.size();
    g_freedHoldingMarker = 0;
    g_watching = true;
    const int status = Run(static_cast<int>(argv.size() - 1), argv.data());
    g_watching = false;
    freedHoldingMarker = g_freedHoldingMarker;

    writer.join();
    dup2(savedInput, STDIN_FILENO);
    close(savedInput);
    unsetenv("VELVARIN_CLAVE");
    return status;
}

TEST(PlainTextMemory, TextThroughAPipeLeavesNoPlainTextInFreedMemory) {
    // Long enough for the read buffer to grow many times over.
    std::string plain;
    while (plain.size() < 600 * 1024) plain += kMarker + " linea\n";
    std::string plainWindows1252;
    for (const char c : plain) plainWindows1252 += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string encryptedText = CifrarCadena(plainWindows1252, kKey);
    const std::string encryptedBinary = CifrarCadena(plain, kKey);

    const std::string notUtf8 = plain + "\xFF";

    const TemporaryFolder folder;
    const std::string out = folder / "salida";
    const struct {
        const char* name;
        std::vector<std::string> args;
        const std::string& input;
        bool writesEncrypted;
        const std::string& plainBytes;  // what is, or what the output decrypts to
    } cases[] = {
        {"cifrar", {"cifrar", "-o", out}, plain, true, plainWindows1252},
        {"cifrar --binario", {"cifrar", "--binario", "-o", out}, plain, true, plain},
        {"descifrar", {"descifrar", "-o", out}, encryptedText, false, plain},
        {"descifrar --binario", {"descifrar", "--binario", "-o", out}, encryptedBinary, false, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t freedHoldingMarker = 0;
        EXPECT_EQ(RunOnPipe(c.args, c.input, freedHoldingMarker), 0);
        EXPECT_EQ(freedHoldingMarker, 0u);
        const std::string written = folder.Read("salida");
        EXPECT_TRUE((c.writesEncrypted ? DescifrarCadena(written, kKey) : written) == c.plainBytes);
    }

    // Text mode refuses a text that is not UTF-8 once most of it is converted.
    std::size_t freedHoldingMarker = 0;
    EXPECT_EQ(RunOnPipe({"cifrar", "-o", folder / "otra"}, notUtf8, freedHoldingMarker), 1);
    EXPECT_EQ(freedHoldingMarker, 0u);
}

}  // namespace
}  // namespace velvarin::cli::test
