#include "cli/Secret.h"

#include <algorithm>

#include "cipher/AES.h"

namespace velvarin::cli {

namespace {
// Room for any key typed by hand, so that it never has to move.
constexpr std::size_t kInitialCapacity = 256;
}  // namespace

Secret::Secret() { bytes_.reserve(kInitialCapacity); }

Secret::Secret(std::string&& bytes) : Secret() {
    Append(bytes.data(), bytes.size());
    SecureWipe(bytes.data(), bytes.size());
    bytes.clear();
}

Secret::~Secret() { Wipe(); }

// Bytes are only ever held in heap storage (Append sees to it), so swapping
// hands the buffer over without copying a byte.
Secret::Secret(Secret&& other) noexcept { bytes_.swap(other.bytes_); }

Secret& Secret::operator=(Secret&& other) noexcept {
    if (this != &other) {
        Wipe();
        bytes_.swap(other.bytes_);
    }
    return *this;
}

void Secret::Append(const char* data, std::size_t size) {
    if (bytes_.size() + size > bytes_.capacity() || bytes_.capacity() < kInitialCapacity) {
        std::string larger;
        larger.reserve(std::max({kInitialCapacity, 2 * bytes_.capacity(), bytes_.size() + size}));
        larger.append(bytes_);
        Wipe();
        bytes_.swap(larger);  // both are heap buffers: swapping moves no bytes
    }
    bytes_.append(data, size);
}

void Secret::Truncate(std::size_t size) {
    if (size >= bytes_.size()) return;
    SecureWipe(bytes_.data() + size, bytes_.size() - size);
    bytes_.resize(size);
}

void WipeBytes(void* data, std::size_t size) { SecureWipe(data, size); }

void Secret::Wipe() {
    SecureWipe(bytes_.data(), bytes_.size());
    bytes_.clear();
}

}  // namespace velvarin::cli
