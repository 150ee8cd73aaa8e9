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

#include "envelope/EnvelopeParts.h"
#include "envelope/LengthHeader.h"
#include "envelope/Halves.h"
#include "error/Error.h"
#include "platform/LargeBuffers.h"
#include "platform/Secret.h"

namespace velvarin {

namespace {

using detail::GetLength;
using detail::kChunkBytes;
using detail::MostBody;
using detail::PlainBytesOf;

// The key buffer of a key text, in `buffer`: its first 32 bytes, zeros after
// a shorter one.
const TKey256& KeyBufferOf(std::string_view key, SecretArray<std::uint8_t, 32>& buffer) {
    buffer.Get().fill(0);
    std::copy_n(key.data(), std::min(key.size(), buffer.Size()), buffer.Data());
    return buffer.Get();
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

}  // namespace

TextKey::TextKey(std::string_view key) : TextKey(key, SecretArray<std::uint8_t, 32>()) {}

TextKey::TextKey(std::string_view key, SecretArray<std::uint8_t, 32>&& buffer)
    : cipher_(KeyBufferOf(key, buffer)) {}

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
