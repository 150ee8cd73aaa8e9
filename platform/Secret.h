// Keeping secrets in memory: the key and every copy of it, the key schedules
// and the plain text. One wipe that the compiler cannot drop, and the
// holders built on it that wipe what they held on every way out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velvarin {

// Overwrites `size` bytes at `data` with zeros in a way the compiler may not
// drop, even just before the memory is freed or goes out of scope.
void Wipe(void* data, std::size_t size);

// The same over a string's bytes, which it then empties (the storage stays
// with the string).
inline void Wipe(std::string& bytes) {
    Wipe(bytes.data(), bytes.size());
    bytes.clear();
}

// A fixed-size array that is wiped when it goes out of scope. Its elements
// start out uninitialised, as those of a plain array of bytes or words do,
// however it is constructed: a large one costs nothing until it is used.
template <typename T, std::size_t N>
class SecretArray {
public:
    SecretArray() {}
    ~SecretArray() { Wipe(array_.data(), sizeof array_); }
    SecretArray(const SecretArray&) = delete;
    SecretArray& operator=(const SecretArray&) = delete;

    std::array<T, N>& Get() { return array_; }
    const std::array<T, N>& Get() const { return array_; }
    T* Data() { return array_.data(); }
    const T* Data() const { return array_.data(); }
    static constexpr std::size_t Size() { return N; }
    T& operator[](std::size_t i) { return array_[i]; }
    const T& operator[](std::size_t i) const { return array_[i]; }

private:
    std::array<T, N> array_;
};

// A growable string of bytes that is wiped when it goes, and whose old
// storage is wiped whenever it grows into new storage; shrinking wipes the
// bytes cut off. A move hands the storage over without copying a byte.
class SecretBytes {
public:
    SecretBytes() noexcept = default;
    // `size` bytes, zero.
    explicit SecretBytes(std::size_t size);
    explicit SecretBytes(std::string_view bytes);
    // Takes the bytes of `bytes` and wipes them there.
    explicit SecretBytes(std::string&& bytes);
    ~SecretBytes();
    SecretBytes(SecretBytes&& other) noexcept;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    void Append(const void* data, std::size_t size);
    // Grows with zero bytes, or cuts to the first `size` bytes.
    void Resize(std::size_t size);
    void Reserve(std::size_t capacity);
    // Wipes the bytes and keeps the storage.
    void Clear();

    char* Data() { return data_; }
    const char* Data() const { return data_; }
    std::uint8_t* Bytes() { return reinterpret_cast<std::uint8_t*>(data_); }
    std::size_t Size() const { return size_; }
    std::size_t Capacity() const { return capacity_; }
    bool Empty() const { return size_ == 0; }
    std::string_view View() const { return {data_, size_}; }

    friend bool operator==(const SecretBytes& a, const SecretBytes& b) { return a.View() == b.View(); }

private:
    void Release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// A string whose bytes are wiped when it goes: for a plain text that an
// operation writes into a std::string it sizes once (the text operations,
// age's whole-text decryption), held where it is rather than copied into
// SecretBytes, which for a long text would cost fresh memory.
class SecretString {
public:
    SecretString() = default;
    ~SecretString() { Wipe(string_); }
    SecretString(const SecretString&) = delete;
    SecretString& operator=(const SecretString&) = delete;

    std::string& Get() { return string_; }
    std::string_view View() const { return string_; }

private:
    std::string string_;
};

}  // namespace velvarin
