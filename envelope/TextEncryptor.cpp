// TextEncryptor: the length header, then the plain text enciphered and
// encoded a chunk at a time as it is fed; and BlockEncipherer, for a plain
// text whose length is known only once it has all been enciphered.
#include "envelope/Envelope.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "envelope/EnvelopeParts.h"
#include "envelope/LengthHeader.h"
#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin {

using detail::DescribableLength;
using detail::PutLength;

TextEncryptor::TextEncryptor(std::string_view key, std::uint64_t length)
    : ownKey_(std::in_place, key), cipher_(&ownKey_->Cipher()), length_(DescribableLength(length)) {
    PutLength(stage_, static_cast<std::int32_t>(length));
    staged_ = 4;
}

TextEncryptor::TextEncryptor(const TextKey& key, std::uint64_t length)
    : cipher_(&key.Cipher()), length_(DescribableLength(length)) {
    PutLength(stage_, static_cast<std::int32_t>(length));
    staged_ = 4;
}

TextEncryptor::TextEncryptor(const TextKey& key, std::uint64_t length, std::uint64_t from,
                             const std::uint8_t* blockBefore)
    : cipher_(&key.Cipher()), length_(DescribableLength(length)), fed_(from) {
    if (from % kLineBytes != 0 || from < kLineBytes || from > length) {
        throw std::logic_error("TextEncryptor: a part must begin where a line of the encrypted text does");
    }
    // The header's 4 bytes put the line's start 4 bytes before `from`.
    std::uint8_t enciphered[16];
    EncryptBlocks(blockBefore, enciphered, 1, *cipher_);
    std::memcpy(stage_, enciphered + 12, 4);
    staged_ = 4;
}

TextEncryptor::TextEncryptor(Enciphered, std::uint64_t length) : cipher_(nullptr), length_(DescribableLength(length)) {
    PutLength(stage_, static_cast<std::int32_t>(length));
    staged_ = 4;
}

TextEncryptor::TextEncryptor(EncipheredLengthLater) : cipher_(nullptr), length_(0), lengthLater_(true) {
    PutLength(stage_, 0);
    staged_ = 4;
}

TextEncryptor::~TextEncryptor() = default;

void TextEncryptor::EncipherBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const {
    if (cipher_ != nullptr) {
        EncryptBlocks(in, out, count, *cipher_);
    } else if (count > 0) {
        std::memcpy(out, in, 16 * count);
    }
}

std::size_t TextEncryptor::EncryptedSize() const { return Base64EncodedSize(EncryptedByteCount(length_)); }

void TextEncryptor::Feed(std::string_view piece) {
    next_ = reinterpret_cast<const std::uint8_t*>(piece.data());
    end_ = next_ + piece.size();
    fed_ += piece.size();
}

// Enciphers more of the piece behind what is staged; false when the piece
// has no more whole blocks to give.
bool TextEncryptor::Encipher() {
    const std::size_t before = staged_;
    if (partial_ > 0) {  // a block begun in an earlier piece
        const std::size_t take = std::min<std::size_t>(16 - partial_, end_ - next_);
        if (take == 0) return false;  // (an empty piece may have no address)
        std::memcpy(block_.Data() + partial_, next_, take);
        next_ += take;
        partial_ += take;
        if (partial_ < 16) return false;
        EncipherBlocks(block_.Data(), stage_ + staged_, 1);
        Wipe(block_.Data(), block_.Size());
        staged_ += 16;
        partial_ = 0;
    }
    const std::size_t blocks = std::min<std::size_t>((end_ - next_) / 16, kChunkBytes / 16);
    EncipherBlocks(next_, stage_ + staged_, blocks);
    next_ += 16 * blocks;
    staged_ += 16 * blocks;
    if (end_ > next_ && end_ - next_ < 16) {  // the rest waits for the next piece, or for the zero fill
        partial_ = static_cast<std::size_t>(end_ - next_);
        std::memcpy(block_.Data(), next_, partial_);
        next_ = end_;
    }
    return staged_ > before;
}

std::size_t TextEncryptor::Next(char* out, std::size_t room) {
    std::size_t written = 0;
    for (;;) {
        // The header shifts the blocks against the 48-byte lines: what does
        // not fill a line stays at the front of the stage for the next chunk.
        const std::size_t lines = std::min(staged_ / kLineBytes, (room - written) / kLineCharsWithEnd);
        if (lines > 0) {
            Base64EncodeTo(stage_, lines * kLineBytes, out + written);
            written += lines * kLineCharsWithEnd;
            staged_ -= lines * kLineBytes;
            if (staged_ < kLineBytes) {
                // Less than a line is left, at least a line on: a copy of a
                // fixed line's length, however few of its bytes count.
                std::memcpy(stage_, stage_ + lines * kLineBytes, kLineBytes);
            } else {  // the room ran out
                std::memmove(stage_, stage_ + lines * kLineBytes, staged_);
            }
        }
        if (staged_ >= kLineBytes) return written;  // no room left
        if (!Encipher()) return written;            // the piece is used up
    }
}

std::size_t TextEncryptor::Finish(char* out) {
    const std::uint64_t expected = cipher_ != nullptr ? length_ : detail::RoundUpToBlock(length_);
    if (!lengthLater_ && fed_ != expected) {
        throw std::logic_error("TextEncryptor: the pieces do not come to the length given");
    }
    if (partial_ > 0) {  // the last block, filled up with zeros
        std::memset(block_.Data() + partial_, 0, 16 - partial_);
        EncipherBlocks(block_.Data(), stage_ + staged_, 1);
        Wipe(block_.Data(), block_.Size());
        staged_ += 16;
        partial_ = 0;
    }
    const std::size_t size = Base64EncodedSize(staged_);
    Base64EncodeTo(stage_, staged_, out);
    staged_ = 0;
    return size;
}

std::array<char, kLengthHeaderChars> LengthHeaderCharacters(std::uint64_t length, const std::uint8_t* firstEnciphered) {
    std::uint8_t bytes[6];
    PutLength(bytes, static_cast<std::int32_t>(DescribableLength(length)));
    if (firstEnciphered != nullptr) std::memcpy(bytes + 4, firstEnciphered, 2);
    char text[kLineCharsWithEnd];
    Base64EncodeTo(bytes, firstEnciphered != nullptr ? 6 : 4, text);
    std::array<char, kLengthHeaderChars> start;
    std::memcpy(start.data(), text, start.size());
    return start;
}

BlockEncipherer::BlockEncipherer(const TextKey& key) : cipher_(key.Cipher()) {}

BlockEncipherer::~BlockEncipherer() = default;

std::size_t BlockEncipherer::Encipher(std::string_view piece, std::uint8_t* out) {
    DescribableLength(length_ + piece.size());
    length_ += piece.size();
    auto next = reinterpret_cast<const std::uint8_t*>(piece.data());
    std::size_t left = piece.size();
    std::size_t written = 0;
    if (partial_ > 0) {  // a block begun in an earlier piece
        const std::size_t take = std::min(16 - partial_, left);
        if (take > 0) std::memcpy(block_.Data() + partial_, next, take);
        next += take;
        left -= take;
        partial_ += take;
        if (partial_ < 16) return 0;
        EncryptBlocks(block_.Data(), out, 1, cipher_);
        Wipe(block_.Data(), block_.Size());
        written = 16;
        partial_ = 0;
    }
    const std::size_t blocks = left / 16;
    EncryptBlocks(next, out + written, blocks, cipher_);
    written += 16 * blocks;
    partial_ = left % 16;
    if (partial_ > 0) std::memcpy(block_.Data(), next + 16 * blocks, partial_);
    return written;
}

std::size_t BlockEncipherer::Finish(std::uint8_t* out) {
    if (partial_ == 0) return 0;
    std::memset(block_.Data() + partial_, 0, 16 - partial_);
    EncryptBlocks(block_.Data(), out, 1, cipher_);
    Wipe(block_.Data(), block_.Size());
    partial_ = 0;
    return 16;
}

}  // namespace velvarin
