// TextDecryptor: the text decoded and deciphered a chunk at a time as it is
// fed, and checked against its length header at the end.
#include "envelope/Envelope.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "envelope/EnvelopeParts.h"
#include "envelope/LengthHeader.h"
#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin {

using detail::GetLength;
using detail::kChunkBytes;
using detail::MostBody;
using detail::PlainBytesOf;
using detail::PutLength;
using detail::RoundUpToBlock;

namespace {

// The check of the blocks against the length header; the zero fill is
// checked where the text's last block is deciphered.
std::optional<TextFault> CheckBlocks(std::int32_t length, std::uint64_t body) {
    using Kind = TextFault::Kind;
    const std::uint64_t blocks = RoundUpToBlock(body);
    if (length < 0) {
        if (body == 0) return std::nullopt;  // the empty text, as stored texts may hold it
        return TextFault{Kind::NegativeLength, length, body};
    }
    const auto l = static_cast<std::uint64_t>(length);
    if (l > blocks) return TextFault{Kind::LengthPastBody, length, body};
    if (blocks - l >= 16) return TextFault{Kind::LengthShortOfBody, length, body};
    if (body != blocks) return TextFault{Kind::PartialBlock, length, body};
    return std::nullopt;
}

bool IsZero(const std::uint8_t* bytes, std::size_t count) {
    std::uint8_t any = 0;
    for (std::size_t i = 0; i < count; ++i) any |= bytes[i];
    return any == 0;
}

}  // namespace

TextDecryptor::TextDecryptor(std::string_view key, std::uint64_t mostBytes, Mode mode)
    : ownKey_(std::in_place, key), cipher_(ownKey_->Cipher()), mostBody_(MostBody(mostBytes)), mode_(mode) {}

TextDecryptor::TextDecryptor(const TextKey& key, std::uint64_t mostBytes, Mode mode)
    : cipher_(key.Cipher()), mostBody_(MostBody(mostBytes)), mode_(mode) {}

TextDecryptor::TextDecryptor(const TextKey& key, std::uint64_t mostBytes, std::int32_t length, std::uint64_t from)
    : TextDecryptor(key, mostBytes, Mode::Decrypt) {
    PutLength(header_, length);
    headerBytes_ = 4;
    wanted_ = PlainBytesOf(length, mostBody_);
    if (from % 16 != 0 || from >= wanted_) {
        throw std::logic_error("TextDecryptor: a part must begin at a block short of the length");
    }
    given_ = from;
    body_ = from;
}

TextDecryptor::~TextDecryptor() = default;

bool TextDecryptor::EndsAt(std::uint64_t bodyBytes) const {
    return headerBytes_ == 4 && body_ == bodyBytes && given_ == bodyBytes && staged_ == 0 && decoder_.BetweenGroups();
}

void TextDecryptor::Feed(std::string_view piece) { decoder_.Feed(piece); }

std::optional<std::int32_t> TextDecryptor::Length() const {
    if (headerBytes_ < 4) return std::nullopt;
    return GetLength(header_);
}

// Takes `count` decoded bytes at the end of the stage: the length header's
// first, then the body's.
void TextDecryptor::Take(std::uint8_t* bytes, std::size_t count) {
    if (headerBytes_ < 4) {
        const std::size_t h = std::min<std::size_t>(4 - headerBytes_, count);
        std::memcpy(header_ + headerBytes_, bytes, h);
        std::memmove(bytes, bytes + h, count - h);
        count -= h;
        headerBytes_ += static_cast<int>(h);
        if (headerBytes_ == 4) {
            // Deciphered only up to the length, and only when the text can
            // hold that much at all.
            const std::int32_t length = GetLength(header_);
            wanted_ = std::min(PlainBytesOf(length, mostBody_), stopAt_);
        }
    }
    staged_ += count;
    body_ += count;
}

// Deciphers the whole blocks staged onto `out`, no further than the length
// header (recovering: all of them); returns the bytes written. What is left
// of a block stays staged.
std::size_t TextDecryptor::Decipher(std::uint8_t* out) {
    const std::size_t blocks = staged_ / 16;
    std::size_t written = 0;
    if (mode_ == Mode::Recover) {
        written = DecipherHoldingLast(out, blocks);
    } else if (given_ < wanted_) {
        const bool give = mode_ == Mode::Decrypt;
        const std::uint64_t need = wanted_ - given_;
        const std::size_t whole = static_cast<std::size_t>(std::min<std::uint64_t>(blocks, need / 16));
        if (give) DecryptBlocks(stage_, out, whole, cipher_);
        std::size_t done = 16 * whole;
        const std::size_t rest = static_cast<std::size_t>(std::min<std::uint64_t>(need - done, 16));
        if (whole < blocks && rest > 0) {  // the block the length ends in: its first bytes, and its fill
            SecretArray<std::uint8_t, 16> last;
            DecryptBlocks(stage_ + done, last.Data(), 1, cipher_);
            fillIsZero_ = IsZero(last.Data() + rest, 16 - rest);
            if (give) std::memcpy(out + done, last.Data(), rest);
            done += rest;
        }
        given_ += done;
        if (give) written = done;
    }
    if (blocks > 0) {
        // Fewer than 16 bytes are left, at least 16 bytes on: a fixed copy.
        staged_ -= 16 * blocks;
        std::memcpy(stage_, stage_ + 16 * blocks, 16);
    }
    return written;
}

// Recovering: every block is deciphered, but the last one so far waits in
// held_, since only the end of the text tells how much of it to give.
std::size_t TextDecryptor::DecipherHoldingLast(std::uint8_t* out, std::size_t blocks) {
    if (blocks == 0) return 0;
    std::size_t written = GiveHeld(out);
    DecryptBlocks(stage_, out + written, blocks - 1, cipher_);
    written += 16 * (blocks - 1);
    DecryptBlocks(stage_ + 16 * (blocks - 1), held_.Data(), 1, cipher_);
    holding_ = true;
    given_ += written;
    return written;
}

std::size_t TextDecryptor::GiveHeld(std::uint8_t* out) {
    if (!holding_) return 0;
    std::memcpy(out, held_.Data(), 16);
    holding_ = false;
    return 16;
}

std::size_t TextDecryptor::Next(std::uint8_t* out, std::size_t room) {
    std::size_t written = 0;
    for (;;) {
        // While plain text is given out, each round decodes no more than the
        // room left can take once deciphered; past the length header's end
        // the rest is only read through, a chunk at a time.
        // Whole lines' worth, so that the decoder stops where a line ends
        // and takes the next one whole.
        const bool giving = headerBytes_ < 4 || given_ < wanted_ || mode_ == Mode::Recover;
        const std::size_t want = giving ? std::min(kChunkBytes, (room - written - 16) / kLineBytes * kLineBytes) : kChunkBytes;
        if (want == 0) break;
        const std::size_t n = decoder_.Next(stage_ + staged_, want);
        if (n == 0) break;
        Take(stage_ + staged_, n);
        written += Decipher(out + written);
    }
    return written;
}

std::size_t TextDecryptor::Finish(std::uint8_t* out) {
    const std::size_t n = decoder_.Finish(stage_ + staged_);
    if (!decoder_.Accepted()) throw ENotBase64();
    if (headerBytes_ + n < 4) throw ETooShortForHeader(headerBytes_ + n);
    Take(stage_ + staged_, n);
    std::size_t written = Decipher(out);
    const std::int32_t length = GetLength(header_);
    const std::optional<TextFault> fault = CheckBlocks(length, body_);
    if (mode_ != Mode::Recover) {
        if (fault) ThrowTextFault(*fault);
        if (!fillIsZero_) throw EWrongKey(TextFault{TextFault::Kind::NonZeroFill, length, body_});
        return written;
    }
    fault_ = fault;

    if (staged_ > 0) {  // a last group of 1 to 15 bytes, filled up with zeros
        std::memset(stage_ + staged_, 0, 16 - staged_);
        staged_ = 16;
        written += Decipher(out + written);
    }
    if (!holding_) return written;
    // The last block: up to the length where the header fits the blocks
    // (given_ < length <= given_ + 16), whole where it does not.
    const bool fits = !fault_ || fault_->kind == TextFault::Kind::PartialBlock;
    const std::size_t keep = fits ? static_cast<std::size_t>(length - given_) : 16;
    if (!fault_ && !IsZero(held_.Data() + keep, 16 - keep)) fault_ = TextFault{TextFault::Kind::NonZeroFill, length, body_};
    std::memcpy(out + written, held_.Data(), keep);
    Wipe(held_.Data(), held_.Size());
    holding_ = false;
    given_ += keep;
    return written + keep;
}

}  // namespace velvarin
