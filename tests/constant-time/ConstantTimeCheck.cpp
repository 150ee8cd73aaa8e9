// Runs the cipher with a key and text that memcheck sees as undefined, so
// that valgrind reports every branch and every memory address that depends
// on them: a path that takes the same time whatever the key and the text
// runs clean. The table-driven reference is the control: it looks up its
// tables by key and text bytes, and the check must catch it.
//
//   velvarin_constant_time_check paths      every path this processor runs
//   velvarin_constant_time_check reference  the table-driven reference
#include <valgrind/memcheck.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "ReferenceCipher.h"
#include "cipher/AES.h"

namespace {

using velvarin::CipherPath;

// Secret inputs: filled (so that a run without valgrind computes something
// real) and then marked undefined.
template <typename T>
void MarkSecret(T& bytes) {
    for (std::size_t i = 0; i < sizeof bytes; ++i) reinterpret_cast<unsigned char*>(&bytes)[i] = static_cast<unsigned char>(i * 7 + 1);
    VALGRIND_MAKE_MEM_UNDEFINED(&bytes, sizeof bytes);
}

// What the cipher gave is public from here on: printing it must not count.
template <typename T>
void Publish(const T& bytes) {
    VALGRIND_MAKE_MEM_DEFINED(&bytes, sizeof bytes);
}

// Every block count that takes another loop of some path: the wide loops,
// the one-register loop and the masked tail.
constexpr std::size_t kCounts[] = {1, 3, 4, 7, 12, 32, 45};

void CheckPath(CipherPath path) {
    velvarin::TKey256 key;
    MarkSecret(key);
    const velvarin::KeyedCipher cipher(key, path);
    for (const std::size_t count : kCounts) {
        std::uint8_t text[45 * 16];
        std::uint8_t out[45 * 16];
        MarkSecret(text);
        velvarin::EncryptBlocks(text, out, count, cipher);
        velvarin::DecryptBlocks(out, out, count, cipher);
        Publish(out);
    }
    std::printf("%s\n", velvarin::CipherPathName(path));
}

void CheckReference() {
    velvarin::TKey256 key;
    velvarin::TBlock128 block;
    MarkSecret(key);
    MarkSecret(block);
    velvarin::TRoundKeys w;
    velvarin::ExpandKey(w, key);
    velvarin::EncryptBlock(block, w);
    velvarin::DecryptBlock(block, w);
    Publish(block);
    Publish(w);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view what = argc == 2 ? argv[1] : "";
    if (what == "paths") {
        for (const CipherPath path : velvarin::SupportedCipherPaths()) CheckPath(path);
    } else if (what == "reference") {
        CheckReference();
    } else {
        std::fprintf(stderr, "usage: %s paths|reference\n", argv[0]);
        return 2;
    }
    return 0;
}
