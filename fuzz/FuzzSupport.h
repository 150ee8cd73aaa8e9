// Helpers shared by the fuzz targets: a check that stops the run with a
// message, a split of the input into a key and a text, and a watch on the
// size of every allocation made while a call runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Stops the run; libFuzzer then saves the input as a crash.
#define FUZZ_CHECK(condition, what)                                                    \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: check failed: %s (%s)\n", __FILE__, __LINE__, \
                         #condition, what);                                            \
            std::abort();                                                              \
        }                                                                              \
    } while (false)

namespace velvarin::fuzz {

// The first byte picks the key's length (0 to 47, so keys past the 32 bytes
// that count are tried too) and a mode for the target's own use; the key
// follows, the text is the rest.
struct KeyAndText {
    std::string key;
    std::string text;
    std::uint8_t mode = 0;  // the first byte's top two bits, 0 to 3
};

inline KeyAndText SplitKeyAndText(const std::uint8_t* data, std::size_t size) {
    KeyAndText out;
    if (size == 0) return out;
    out.mode = data[0] >> 6;
    std::size_t keyLength = (data[0] & 0x3F) % 48;
    ++data, --size;
    if (keyLength > size) keyLength = size;
    out.key.assign(reinterpret_cast<const char*>(data), keyLength);
    out.text.assign(reinterpret_cast<const char*>(data + keyLength), size - keyLength);
    return out;
}

// Watches the largest single allocation between Start() and Largest(),
// through the sanitizer allocator's hooks. Without a sanitizer there are no
// hooks and Watching() is false: the targets then skip the size check.
class AllocationWatch {
public:
    static bool Watching();
    static void Start();
    static std::size_t Largest();
    static void Stop();
};

}  // namespace velvarin::fuzz
