#include "envelope/Envelope.h"

#include <algorithm>
#include <cstring>

#include "cipher/AES.h"
#include "codec/Base64.h"

namespace velvarin {

namespace {

KeyWipeObserver g_keyWipeObserver = nullptr;

// The key buffer and its schedule for one call, wiped on every way out.
class KeyMaterial {
public:
    explicit KeyMaterial(const std::string& key) {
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

void PutLength(std::uint8_t (&header)[4], std::int32_t length) {
    const auto v = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) header[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::int32_t GetLength(const std::uint8_t (&header)[4]) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{header[i]} << (8 * i);
    return static_cast<std::int32_t>(v);
}

std::size_t RoundUpToBlock(std::size_t n) { return (n + 15) / 16 * 16; }

}  // namespace

ETextTooLong::ETextTooLong()
    : Error("El texto es demasiado largo para cifrarlo: admite como m\xC3\xA1ximo 2147483647 bytes") {}

EDamagedText::EDamagedText(std::int64_t declared, std::int64_t available)
    : Error("El texto cifrado est\xC3\xA1 incompleto o da\xC3\xB1" "ado: su cabecera indica " +
            std::to_string(declared) + " bytes y solo contiene " + std::to_string(available)) {}

void SetKeyWipeObserver(KeyWipeObserver observer) { g_keyWipeObserver = observer; }

std::string CifrarCadena(std::string text, std::string key) {
    if (static_cast<std::uint64_t>(text.size()) > static_cast<std::uint64_t>(kMaxPlainTextLength)) {
        throw ETextTooLong();
    }
    const std::size_t length = text.size();
    TStringStream source(std::move(text));
    TMemoryStream destination;
    destination.Reserve(4 + RoundUpToBlock(length));
    const KeyMaterial keys(key);

    std::uint8_t header[4];
    PutLength(header, static_cast<std::int32_t>(length));
    destination.WriteExact(header, sizeof header);
    EncryptStream(source, destination, keys.RoundKeys());
    return Base64Encode(destination.Memory(), destination.Size());
}

std::string DescifrarCadena(std::string text, std::string key) {
    TMemoryStream encrypted;
    Base64Decode(text, encrypted);
    encrypted.SetPosition(0);
    const KeyMaterial keys(key);

    std::uint8_t header[4];
    encrypted.ReadExact(header, sizeof header);
    const std::int32_t length = GetLength(header);

    // Checked before anything is deciphered or reserved, so that a forged
    // header can neither make us allocate on its account nor show bytes that
    // were never enciphered.
    const std::size_t deciphered = RoundUpToBlock(encrypted.Size() - sizeof header);
    if (length > 0 && static_cast<std::uint64_t>(length) > deciphered) throw EDamagedText(length, deciphered);

    TStringStream plain;
    plain.Reserve(deciphered);
    DecryptStream(encrypted, plain, keys.RoundKeys());
    plain.SetSize(length);
    return plain.TakeDataString();
}

}  // namespace velvarin
