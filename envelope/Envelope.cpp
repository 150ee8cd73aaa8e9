// The two text operations, each in a single pass over the text: a chunk at a
// time is enciphered and encoded (or decoded and deciphered) while it is in
// the cache, straight into the result, which is sized once. A long text is
// shared out between two threads (Halves.h). The bytes and errors are those
// of the step-by-step form: length header, the blocks enciphered one by one
// (a last partial block filled up with zero bytes), Base64Encode over them
// (and backwards).
#include "envelope/Envelope.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

#include "envelope/EnvelopeParts.h"
#include "envelope/Halves.h"
#include "error/Error.h"
#include "platform/LargeBuffers.h"
#include "platform/Secret.h"

namespace velvarin {

namespace {

using detail::kChunkBytes;
using detail::RoundUpToBlock;

void PutLength(std::uint8_t* header, std::int32_t length) {
    const auto v = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) header[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int32_t GetLength(const std::uint8_t* header) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{header[i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

// The key buffer of a key text, in `buffer`: its first 32 bytes, zeros after
// a shorter one.
const TKey256& KeyBufferOf(std::string_view key, SecretArray<std::uint8_t, 32>& buffer) {
    buffer.Get().fill(0);
    std::copy_n(key.data(), std::min(key.size(), buffer.Size()), buffer.Data());
    return buffer.Get();
}

// A whole plain text's length, which the length header must be able to hold.
std::uint64_t DescribableLength(std::uint64_t length) {
    if (length > static_cast<std::uint64_t>(kMaxPlainTextLength)) throw ETextTooLong(kMaxPlainTextLength);
    return length;
}

// The plain bytes that a length header gives, behind which at most
// `mostBody` bytes can follow: none for a header beyond that, which is
// damaged.
std::uint64_t PlainBytesOf(std::int32_t length, std::uint64_t mostBody) {
    return length > 0 && static_cast<std::uint64_t>(length) <= mostBody ? static_cast<std::uint64_t>(length) : 0;
}

// The most bytes deciphered behind the header of a text that decodes to at
// most `mostBytes` bytes (whole blocks, as they are deciphered).
std::uint64_t MostBody(std::uint64_t mostBytes) {
    const std::uint64_t body = std::max<std::uint64_t>(mostBytes, 4) - 4;
    return body > UINT64_MAX - 15 ? UINT64_MAX : RoundUpToBlock(body);
}

bool Overlaps(std::string_view view, const std::string& s) {
    const std::less<const char*> before;
    return !view.empty() && before(view.data(), s.data() + s.capacity()) && before(s.data(), view.data() + view.size());
}

// The result string, filled from the front. Its storage is made ready once
// for `size` bytes and a little more; it grows a piece at a time as pieces
// are written, so that fresh pages are zeroed and written while in the cache,
// and pages it already had are written once.
class ResultWriter {
public:
    static constexpr std::size_t kSlack = 256;  // for a last piece's room

    ResultWriter(std::string& result, std::size_t size) : result_(result) {
        try {
            if (result_.capacity() < size + kSlack) {
                result_.clear();
                result_.reserve(size + kSlack);
                PrepareLargeBuffer(result_.data(), result_.capacity());
            }
        } catch (const std::length_error&) {
            throw std::bad_alloc();
        }
        if (result_.size() > size) result_.resize(size);
    }

    // Room for up to `count` more bytes (at least kSlack, never past the
    // storage); Keep then says how many were written.
    std::uint8_t* Take(std::size_t& count) {
        count = std::min(count, result_.capacity() - written_);
        if (result_.size() < written_ + count) result_.resize(written_ + count);
        return reinterpret_cast<std::uint8_t*>(result_.data()) + written_;
    }
    void Keep(std::size_t count) { written_ += count; }

    void Finish() { result_.resize(written_); }

private:
    std::string& result_;
    std::size_t written_ = 0;
};

// Wipes and empties the result string unless Disarm is called: a failure
// must not leave deciphered bytes behind.
class WipeUnlessDone {
public:
    explicit WipeUnlessDone(std::string& s) : s_(s) {}
    ~WipeUnlessDone() {
        if (armed_) Wipe(s_);
    }
    WipeUnlessDone(const WipeUnlessDone&) = delete;
    WipeUnlessDone& operator=(const WipeUnlessDone&) = delete;
    void Disarm() { armed_ = false; }

private:
    std::string& s_;
    bool armed_ = true;
};

// What the text operations hand out at a time: the text of two whole chunks,
// so that a chunk's lines never wait for the next piece.
constexpr std::size_t kPiece = 2 * kChunkBytes / kLineBytes * kLineCharsWithEnd;

void Encrypt(std::string_view text, std::string_view key, std::string& result) {
    const TextKey textKey(key);
    TextEncryptor encryptor(textKey, text.size());
    std::size_t size = encryptor.EncryptedSize();
    ResultWriter out(result, size);
    if (detail::WorthTwoThreads(text.size())) {
        char* const at = reinterpret_cast<char*>(out.Take(size));
        if (detail::EncryptInHalves(text, textKey, encryptor, at, size)) {
            out.Keep(size);
            out.Finish();
            return;
        }
    }
    encryptor.Feed(text);
    for (;;) {
        std::size_t room = kPiece;
        char* at = reinterpret_cast<char*>(out.Take(room));
        const std::size_t n = encryptor.Next(at, room);
        out.Keep(n);
        if (n == 0) break;
    }
    std::size_t room = TextEncryptor::kMinimumRoom;
    out.Keep(encryptor.Finish(reinterpret_cast<char*>(out.Take(room))));
    out.Finish();
}

// The length header of an encrypted text, where its first line holds it.
std::optional<std::int32_t> PeekLength(std::string_view text) {
    Base64Decoder decoder(text.substr(0, kLineChars));
    std::uint8_t bytes[kLineBytes];
    std::size_t n = 0;
    while (std::size_t more = decoder.Next(bytes + n, sizeof bytes - n)) n += more;
    if (n < 4) return std::nullopt;
    return GetLength(bytes);
}

// A long text in two halves side by side, when it is as long as the text
// form of its length header; false when one thread must decrypt it.
bool TryDecryptInHalves(std::string_view text, const TextKey& key, std::string& result) {
    if (!detail::WorthTwoThreads(text.size())) return false;
    const std::optional<std::int32_t> length = PeekLength(text);
    if (!length || *length <= 0 || text.size() != Base64EncodedSize(EncryptedByteCount(*length))) return false;
    WipeUnlessDone wipe(result);
    ResultWriter out(result, static_cast<std::size_t>(*length));
    std::size_t room = static_cast<std::size_t>(*length) + ResultWriter::kSlack;
    std::uint8_t* const at = out.Take(room);
    if (!detail::DecryptInHalves(text, key, *length, at, room)) return false;  // what it wrote is wiped
    out.Keep(static_cast<std::size_t>(*length));
    out.Finish();
    wipe.Disarm();
    return true;
}

// Decrypts `text` into `result`; returns the failed check when recovering.
std::optional<TextFault> Decrypt(std::string_view text, std::string_view key, std::string& result,
                                 TextDecryptor::Mode mode) {
    const TextKey textKey(key);
    if (mode == TextDecryptor::Mode::Decrypt && TryDecryptInHalves(text, textKey, result)) return std::nullopt;
    const std::uint64_t mostBytes = Base64DecodedSizeBound(text.size());
    TextDecryptor decryptor(textKey, mostBytes, mode);
    decryptor.Feed(text);
    // The first block or so, to learn the length header before the result
    // is given any storage.
    SecretArray<std::uint8_t, TextDecryptor::kMinimumRoom> first;
    const std::size_t firstSize = decryptor.Next(first.Data(), first.Size());
    const std::int32_t length = decryptor.Length().value_or(0);
    const std::uint64_t mostBody = MostBody(mostBytes);
    // Storage for the plain text only when the text could hold it at all; a
    // header beyond that is damaged and gets nothing. Recovering gives what
    // the text holds, whatever the header says.
    std::size_t wanted = PlainBytesOf(length, mostBody);
    if (mode == TextDecryptor::Mode::Recover) wanted = mostBody;

    WipeUnlessDone wipe(result);
    ResultWriter out(result, wanted);
    std::size_t room = firstSize;
    std::memcpy(out.Take(room), first.Data(), firstSize);
    out.Keep(firstSize);
    for (;;) {
        room = kPiece;
        std::uint8_t* at = out.Take(room);
        const std::size_t n = decryptor.Next(at, room);
        out.Keep(n);
        if (n == 0) break;
    }
    room = TextDecryptor::kMinimumRoom;
    out.Keep(decryptor.Finish(out.Take(room)));
    out.Finish();
    wipe.Disarm();
    return decryptor.Fault();
}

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

TextKey::TextKey(std::string_view key) : TextKey(key, SecretArray<std::uint8_t, 32>()) {}

TextKey::TextKey(std::string_view key, SecretArray<std::uint8_t, 32>&& buffer)
    : cipher_(KeyBufferOf(key, buffer)) {}

// --- Encryption ---

TextEncryptor::TextEncryptor(std::string_view key, std::uint64_t length)
    : ownKey_(std::in_place, key), cipher_(ownKey_->Cipher()), length_(DescribableLength(length)) {
    PutLength(stage_, static_cast<std::int32_t>(length));
    staged_ = 4;
}

TextEncryptor::TextEncryptor(const TextKey& key, std::uint64_t length)
    : cipher_(key.Cipher()), length_(DescribableLength(length)) {
    PutLength(stage_, static_cast<std::int32_t>(length));
    staged_ = 4;
}

TextEncryptor::TextEncryptor(const TextKey& key, std::uint64_t length, std::uint64_t from,
                             const std::uint8_t* blockBefore)
    : cipher_(key.Cipher()), length_(DescribableLength(length)), fed_(from) {
    if (from % kLineBytes != 0 || from < kLineBytes || from > length) {
        throw std::logic_error("TextEncryptor: a part must begin where a line of the encrypted text does");
    }
    // The header's 4 bytes put the line's start 4 bytes before `from`.
    std::uint8_t enciphered[16];
    EncryptBlocks(blockBefore, enciphered, 1, cipher_);
    std::memcpy(stage_, enciphered + 12, 4);
    staged_ = 4;
}

TextEncryptor::~TextEncryptor() = default;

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
        EncryptBlocks(block_.Data(), stage_ + staged_, 1, cipher_);
        Wipe(block_.Data(), block_.Size());
        staged_ += 16;
        partial_ = 0;
    }
    const std::size_t blocks = std::min<std::size_t>((end_ - next_) / 16, kChunkBytes / 16);
    EncryptBlocks(next_, stage_ + staged_, blocks, cipher_);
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
    if (fed_ != length_) throw std::logic_error("TextEncryptor: the pieces do not come to the length given");
    if (partial_ > 0) {  // the last block, filled up with zeros
        std::memset(block_.Data() + partial_, 0, 16 - partial_);
        EncryptBlocks(block_.Data(), stage_ + staged_, 1, cipher_);
        Wipe(block_.Data(), block_.Size());
        staged_ += 16;
        partial_ = 0;
    }
    const std::size_t size = Base64EncodedSize(staged_);
    Base64EncodeTo(stage_, staged_, out);
    staged_ = 0;
    return size;
}

// --- Decryption ---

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

// --- The text operations ---

void CifrarCadena(std::string_view text, std::string_view key, std::string& result) {
    try {
        if (Overlaps(text, result)) {
            const SecretBytes copy(text);
            Encrypt(copy.View(), key, result);
        } else {
            Encrypt(text, key, result);
        }
    } catch (...) {
        result.clear();
        throw;
    }
}

namespace {

std::optional<TextFault> DecryptInto(std::string_view text, std::string_view key, std::string& result,
                                     TextDecryptor::Mode mode) {
    try {
        if (Overlaps(text, result)) {
            const std::string copy(text);
            return Decrypt(copy, key, result, mode);
        }
        return Decrypt(text, key, result, mode);
    } catch (...) {
        result.clear();
        throw;
    }
}

}  // namespace

void DescifrarCadena(std::string_view text, std::string_view key, std::string& result) {
    DecryptInto(text, key, result, TextDecryptor::Mode::Decrypt);
}

std::optional<TextFault> RecoverPlainText(std::string_view text, std::string_view key, std::string& result) {
    return DecryptInto(text, key, result, TextDecryptor::Mode::Recover);
}

// The key text arrives by value: its bytes move into storage that is wiped
// on every way out, so that no key bytes are left behind in freed memory.
std::string CifrarCadena(std::string text, std::string key) {
    const SecretBytes ownKey(std::move(key));
    std::string result;
    CifrarCadena(std::string_view(text), ownKey.View(), result);
    return result;
}

std::string DescifrarCadena(std::string text, std::string key) {
    const SecretBytes ownKey(std::move(key));
    std::string result;
    DescifrarCadena(std::string_view(text), ownKey.View(), result);
    return result;
}

}  // namespace velvarin
