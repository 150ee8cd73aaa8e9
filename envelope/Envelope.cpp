// The two text operations, each in a single pass over the text: a chunk at a
// time is enciphered and encoded (or decoded and deciphered) while it is in
// the cache, straight into the result, which is sized once. The bytes and
// errors are those of the step-by-step form: length header, EncryptStream
// into a memory stream, Base64Encode over it (and backwards).
#include "envelope/Envelope.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

#include "cipher/AES.h"
#include "codec/Base64.h"

namespace velvarin {

namespace {

KeyWipeObserver g_keyWipeObserver = nullptr;

// A chunk: a multiple of both the block (16 bytes) and the line (48 bytes).
// Small, so that the bytes and their text stay in the first-level cache
// between the cipher and the codec; measured best at 3 to 6 KiB, larger
// chunks are markedly slower.
constexpr std::size_t kChunkBytes = 48 * 128;
constexpr std::size_t kLineBytes = 48;

// The key buffer and its schedule for one call, wiped on every way out.
class KeyMaterial {
public:
    explicit KeyMaterial(std::string_view key) {
        buffer_.fill(0);
        std::memcpy(buffer_.data(), key.data(), std::min(key.size(), buffer_.size()));
        ExpandKey(roundKeys_, buffer_);
    }
    ~KeyMaterial() {
        SecureWipe(buffer_.data(), sizeof buffer_);
        SecureWipe(roundKeys_.data(), sizeof roundKeys_);
        if (g_keyWipeObserver) g_keyWipeObserver(buffer_.data(), sizeof buffer_, roundKeys_.data(), sizeof roundKeys_);
    }
    KeyMaterial(const KeyMaterial&) = delete;
    KeyMaterial& operator=(const KeyMaterial&) = delete;

    const TRoundKeys& RoundKeys() const { return roundKeys_; }

private:
    TKey256 buffer_;
    TRoundKeys roundKeys_;
};

void PutLength(std::uint8_t* header, std::int32_t length) {
    const auto v = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) header[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int32_t GetLength(const std::uint8_t* header) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{header[i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

std::size_t RoundUpToBlock(std::size_t n) { return (n + 15) / 16 * 16; }

bool Overlaps(std::string_view view, const std::string& s) {
    const std::less<const char*> before;
    return !view.empty() && before(view.data(), s.data() + s.capacity()) && before(s.data(), view.data() + view.size());
}

// The result string, filled from the front. Its storage is made ready once
// for `size` bytes; it grows a piece at a time as pieces are written, so that
// fresh pages are zeroed and written while in the cache, and pages it already
// had are written once.
class ResultWriter {
public:
    ResultWriter(std::string& result, std::size_t size) : result_(result) {
        try {
            if (result_.capacity() < size) {
                result_.clear();
                result_.reserve(size);
            }
        } catch (const std::length_error&) {
            throw std::bad_alloc();
        }
        if (result_.size() > size) result_.resize(size);
    }

    // Room for the next `count` bytes.
    std::uint8_t* Next(std::size_t count) {
        if (result_.size() < written_ + count) result_.resize(written_ + count);
        auto* at = reinterpret_cast<std::uint8_t*>(result_.data()) + written_;
        written_ += count;
        return at;
    }

    std::size_t Written() const { return written_; }
    void Finish() { result_.resize(written_); }

private:
    std::string& result_;
    std::size_t written_ = 0;
};

void Encrypt(std::string_view text, std::string_view key, std::string& result) {
    if (static_cast<std::uint64_t>(text.size()) > static_cast<std::uint64_t>(kMaxPlainTextLength)) throw ETextTooLong();
    const KeyMaterial keys(key);
    const std::size_t length = text.size();
    ResultWriter out(result, Base64EncodedSize(4 + RoundUpToBlock(length)));

    // The header shifts the blocks against the 48-byte lines, so each chunk
    // starts with the 0 to 47 bytes that did not fill a line last time.
    alignas(64) std::uint8_t stage[kLineBytes + kChunkBytes + 16];
    PutLength(stage, static_cast<std::int32_t>(length));
    std::size_t staged = 4;
    const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t left = length;
    for (;;) {
        const std::size_t blocks = std::min(left / 16, kChunkBytes / 16);
        EncryptBlocks(in, stage + staged, blocks, keys.RoundKeys());
        in += 16 * blocks;
        left -= 16 * blocks;
        staged += 16 * blocks;
        if (left < 16) {
            if (left > 0) {  // the last block, filled up with zeros
                TBlock128 last{};
                std::memcpy(last.data(), in, left);
                EncryptBlocks(last.data(), stage + staged, 1, keys.RoundKeys());
                SecureWipe(last.data(), last.size());
                staged += 16;
            }
            Base64EncodeTo(stage, staged, reinterpret_cast<char*>(out.Next(Base64EncodedSize(staged))));
            break;
        }
        const std::size_t lineBytes = staged / kLineBytes * kLineBytes;
        Base64EncodeTo(stage, lineBytes, reinterpret_cast<char*>(out.Next(Base64EncodedSize(lineBytes))));
        staged -= lineBytes;
        std::memmove(stage, stage + lineBytes, staged);
    }
    out.Finish();
}

void Decrypt(std::string_view text, std::string_view key, std::string& result) {
    const KeyMaterial keys(key);
    Base64Decoder decoder(text);
    alignas(64) std::uint8_t stage[16 + kChunkBytes];
    std::size_t staged = decoder.Next(stage, kChunkBytes);
    if (staged < 4) throw EReadError();  // not Base64, or fewer than 4 bytes
    const std::int32_t length = GetLength(stage);
    staged -= 4;
    std::memmove(stage, stage + 4, staged);

    // Checked before anything is reserved: a header that asks for more than
    // the text can hold at all is damaged, and is read no further than to
    // tell that apart from a text that is not Base64. Any other header gets
    // no more storage than the text could fill; whether the text really
    // fills it is known at its end.
    const std::size_t most = RoundUpToBlock(std::max<std::size_t>(Base64DecodedSizeBound(text.size()), 4) - 4);
    const std::size_t wanted = length > 0 && static_cast<std::uint64_t>(length) <= most ? length : 0;
    ResultWriter out(result, wanted);

    struct WipeOnFailure {
        std::string& result;
        bool armed = true;
        ~WipeOnFailure() {
            if (!armed) return;
            SecureWipe(result.data(), result.size());
            result.clear();
        }
    } wipeOnFailure{result};

    // Deciphers whole blocks onto the result until it holds `wanted` bytes.
    auto decipher = [&](const std::uint8_t* blocks, std::size_t count) {
        const std::size_t need = wanted - out.Written();
        const std::size_t whole = std::min(count, need / 16);
        DecryptBlocks(blocks, out.Next(16 * whole), whole, keys.RoundKeys());
        const std::size_t rest = need - 16 * whole;
        if (whole < count && rest > 0) {  // the block the length ends in: only its first bytes
            TBlock128 last;
            DecryptBlocks(blocks + 16 * whole, last.data(), 1, keys.RoundKeys());
            std::memcpy(out.Next(rest), last.data(), rest);
            SecureWipe(last.data(), last.size());
        }
    };

    std::size_t body = staged;  // bytes behind the header
    for (;;) {
        const std::size_t whole = staged / 16;
        if (out.Written() < wanted) decipher(stage, whole);
        staged -= 16 * whole;
        std::memmove(stage, stage + 16 * whole, staged);
        const std::size_t n = decoder.Next(stage + staged, kChunkBytes);
        if (n == 0) break;
        staged += n;
        body += n;
    }
    if (staged > 0 && out.Written() < wanted) {  // a last group of 1 to 15 bytes, filled up with zeros
        std::memset(stage + staged, 0, 16 - staged);
        decipher(stage, 1);
    }

    if (!decoder.Accepted()) throw EReadError();
    const std::size_t deciphered = RoundUpToBlock(body);
    if (length > 0 && static_cast<std::uint64_t>(length) > deciphered) throw EDamagedText(length, deciphered);
    out.Finish();
    wipeOnFailure.armed = false;
}

}  // namespace

ETextTooLong::ETextTooLong()
    : Error("El texto es demasiado largo para cifrarlo: admite como m\xC3\xA1ximo 2147483647 bytes") {}

EDamagedText::EDamagedText(std::int64_t declared, std::int64_t available)
    : Error("El texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: su cabecera indica " +
            std::to_string(declared) + " bytes y solo contiene " + std::to_string(available)) {}

void SetKeyWipeObserver(KeyWipeObserver observer) { g_keyWipeObserver = observer; }

void CifrarCadena(std::string_view text, std::string_view key, std::string& result) {
    try {
        if (Overlaps(text, result)) {
            std::string copy(text);
            try {
                Encrypt(copy, key, result);
            } catch (...) {
                SecureWipe(copy.data(), copy.size());
                throw;
            }
            SecureWipe(copy.data(), copy.size());
        } else {
            Encrypt(text, key, result);
        }
    } catch (...) {
        result.clear();
        throw;
    }
}

void DescifrarCadena(std::string_view text, std::string_view key, std::string& result) {
    try {
        if (Overlaps(text, result)) {
            const std::string copy(text);
            Decrypt(copy, key, result);
        } else {
            Decrypt(text, key, result);
        }
    } catch (...) {
        result.clear();
        throw;
    }
}

std::string CifrarCadena(std::string text, std::string key) {
    std::string result;
    CifrarCadena(std::string_view(text), std::string_view(key), result);
    return result;
}

std::string DescifrarCadena(std::string text, std::string key) {
    std::string result;
    DescifrarCadena(std::string_view(text), std::string_view(key), result);
    return result;
}

}  // namespace velvarin
