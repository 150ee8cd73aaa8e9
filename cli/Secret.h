// A key held in memory, overwritten when it is no longer needed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velvarin::cli {

// Owns the bytes of a key and wipes every buffer they pass through: its own
// storage when it is destroyed, and the old storage whenever it grows. The
// bytes always live on the heap, so a move hands the buffer over instead of
// copying the bytes the way a short string would.
class Secret {
public:
    Secret();
    // Takes the bytes of `bytes` and wipes them there.
    explicit Secret(std::string&& bytes);
    ~Secret();
    Secret(Secret&& other) noexcept;
    Secret& operator=(Secret&& other) noexcept;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    void Append(const char* data, std::size_t size);
    // Cuts the bytes to their first `size`, wiping the rest.
    void Truncate(std::size_t size);

    std::string_view View() const { return bytes_; }
    const std::string& Bytes() const { return bytes_; }
    bool Empty() const { return bytes_.empty(); }
    bool operator==(const Secret& other) const { return bytes_ == other.bytes_; }

private:
    void Wipe();

    std::string bytes_;
};

// Overwrites `size` bytes in a way the compiler may not drop.
void WipeBytes(void* data, std::size_t size);

// A fixed buffer for reading key bytes, wiped on every way out of its scope.
template <std::size_t N>
struct WipedBuffer {
    WipedBuffer() = default;
    ~WipedBuffer() { WipeBytes(data, N); }
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;
    char data[N];
};

}  // namespace velvarin::cli
