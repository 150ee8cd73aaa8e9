/*
 * Implements the two in-memory streams behind ByteSource and ByteSink: TMemoryStream over a
 * malloc'd block grown with realloc, and TStringStream over a std::string. Each keeps a position
 * apart from its size, so writing past the end extends the data, and any gap between the old end
 * and the position is filled with zeros. Allocation failures from either stream surface as
 * EOutOfMemory.
 */
#include "stream/Streams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "error/Error.h"

namespace velvarin {

void ByteSource::ReadExact(void* buffer, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        std::size_t n = Read(out + done, count - done);
        // A source that returns 0 before `count` bytes have arrived counts as a short read, and
        // the bytes already copied stay in the buffer.
        if (n == 0) throw EReadError();
        done += n;
    }
}

TMemoryStream::~TMemoryStream() { std::free(data_); }

void TMemoryStream::Grow(std::size_t needed) {
    if (needed <= capacity_) return;
    // Grow by half again, so that a stream written piece by piece is copied
    // a bounded number of times.
    std::size_t capacity = std::max(needed, capacity_ + capacity_ / 2);
    void* grown = std::realloc(data_, capacity);
    // If the larger request fails, it retries for exactly `needed`; realloc leaves the old block
    // in place on failure, so the second try still starts from data_.
    if (grown == nullptr && capacity > needed) {
        capacity = needed;
        grown = std::realloc(data_, capacity);
    }
    if (grown == nullptr) throw EOutOfMemory();
    data_ = static_cast<std::uint8_t*>(grown);
    capacity_ = capacity;
}

void TMemoryStream::Reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr) throw EOutOfMemory();
    data_ = static_cast<std::uint8_t*>(grown);
    capacity_ = capacity;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    if (position_ >= size_) return 0;
    std::size_t n = std::min(count, size_ - position_);
    std::memcpy(buffer, data_ + position_, n);
    position_ += n;
    return n;
}

void TMemoryStream::WriteExact(const void* buffer, std::size_t count) {
    if (count == 0) return;
    // Keeps position_ + count from wrapping, since SetPosition may have put position_ anywhere.
    if (count > SIZE_MAX - position_) throw EOutOfMemory();
    std::size_t end = position_ + count;
    Grow(end);
    // Zero-fills the gap left when SetPosition moved past the end: with size 10 and position 16,
    // bytes 10 to 15 become 0.
    if (position_ > size_) std::memset(data_ + size_, 0, position_ - size_);
    std::memcpy(data_ + position_, buffer, count);
    position_ = end;
    size_ = std::max(size_, end);
}

void TMemoryStream::SetSize(std::size_t size) {
    Grow(size);
    if (size > size_) std::memset(data_ + size_, 0, size - size_);
    size_ = size;
    // Pulls the position back inside a shrunk stream; SetSize(0) brings it to 0.
    position_ = std::min(position_, size_);
}

std::size_t TStringStream::Read(void* buffer, std::size_t count) {
    if (position_ >= text_.size()) return 0;
    std::size_t n = std::min(count, text_.size() - position_);
    std::memcpy(buffer, text_.data() + position_, n);
    position_ += n;
    return n;
}

void TStringStream::WriteExact(const void* buffer, std::size_t count) {
    if (count == 0) return;
    try {
        // resize fills any gap past the old end with zero characters, as TMemoryStream does.
        if (position_ + count > text_.size()) text_.resize(position_ + count);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
    std::memcpy(text_.data() + position_, buffer, count);
    position_ += count;
}

void TStringStream::Reserve(std::size_t capacity) {
    try {
        text_.reserve(capacity);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

void TStringStream::SetSize(std::int64_t size) {
    if (size <= 0) {
        text_.clear();
    } else {
        try {
            text_.resize(static_cast<std::size_t>(size));
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory();
        } catch (const std::length_error&) {
            throw EOutOfMemory();
        }
    }
    position_ = std::min(position_, text_.size());
}

}  // namespace velvarin
