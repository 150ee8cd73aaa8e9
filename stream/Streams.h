// Byte streams.
//
// The cipher's stream loops (EncryptStream, DecryptStream) and Base64Decode
// see a stream through two small interfaces: a source that reads up to n
// bytes and says how many it moved, and a sink that takes exactly n bytes or
// fails. TMemoryStream and TStringStream are the in-memory streams, which the
// stream loops read and write in place. The text operations run in one pass
// of their own and give the bytes these steps would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace velvarin {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to `count` bytes into `buffer`; returns how many it read,
    // 0 when nothing is left.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Reads exactly `count` bytes or throws EReadError (error/Error.h).
    void ReadExact(void* buffer, std::size_t count);
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all `count` bytes or throws (EWriteError, EOutOfMemory).
    virtual void WriteExact(const void* buffer, std::size_t count) = 0;
};

// A growable block of bytes with a position, read and written in place.
class TMemoryStream final : public ByteSource, public ByteSink {
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    std::size_t Read(void* buffer, std::size_t count) override;
    void WriteExact(const void* buffer, std::size_t count) override;

    // Reserves room for `capacity` bytes at once, so that a result whose
    // size is known is allocated (and its pages touched) only once.
    void Reserve(std::size_t capacity);
    void SetSize(std::size_t size);
    std::size_t Size() const { return size_; }
    std::size_t Position() const { return position_; }
    void SetPosition(std::size_t position) { position_ = position; }
    const std::uint8_t* Memory() const { return data_; }
    std::uint8_t* Memory() { return data_; }

private:
    void Grow(std::size_t needed);

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
};

// A stream over a string of 8-bit characters.
class TStringStream final : public ByteSource, public ByteSink {
public:
    TStringStream() = default;
    explicit TStringStream(std::string text) : text_(std::move(text)) {}

    std::size_t Read(void* buffer, std::size_t count) override;
    void WriteExact(const void* buffer, std::size_t count) override;

    void Reserve(std::size_t capacity);
    // Cuts or extends the text to `size` bytes; a size of 0 or less empties it.
    void SetSize(std::int64_t size);
    std::size_t Size() const { return text_.size(); }
    std::size_t Position() const { return position_; }
    void SetPosition(std::size_t position) { position_ = position; }
    const std::string& DataString() const { return text_; }
    std::string TakeDataString() { position_ = 0; return std::move(text_); }

private:
    std::string text_;
    std::size_t position_ = 0;
};

}  // namespace velvarin
