// age's encryptor: the header with its passphrase stanza, then the payload
// a chunk at a time, binary or in the armor.
#include "age/Age.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "age/Armor.h"
#include "age/Base64.h"
#include "age/Header.h"
#include "age/Payload.h"
#include "age/Primitives.h"
#include "age/StanzaKeys.h"
#include "platform/Secret.h"

namespace velvarin::age {

struct Encryptor::State {
    explicit State(Form f) : form(f) {}

    Form form;
    std::optional<PayloadCipher> payload;
    ArmorWriter armor;
    SecretBytes plain{kChunkBytes};  // a chunk held until more text shows whether it is the last
    std::size_t plainSize = 0;
    std::vector<std::uint8_t> sealed;  // armored: a sealed chunk on its way into the armor
    std::string out;                   // the age text waiting to be given out
    std::size_t outAt = 0;
    const std::uint8_t* next = nullptr;
    const std::uint8_t* end = nullptr;
    bool finished = false;

    void Emit(const std::uint8_t* bytes, std::size_t count) {
        if (form == Form::Armored) {
            armor.Write(bytes, count, out);
        } else {
            out.append(reinterpret_cast<const char*>(bytes), count);
        }
    }

    // The size of the age text of the next chunk, of `plainBytes`.
    std::size_t TextSize(std::size_t plainBytes) const {
        const std::size_t sealedBytes = plainBytes + kTagBytes;
        return form == Form::Binary ? sealedBytes : armor.TextSize(sealedBytes);
    }

    // Seals a chunk and writes its age text to `to`, which has room for
    // TextSize(chunk.size()); returns the position after it. Binary goes
    // straight there, armored through the armor.
    char* SealTo(std::span<const std::uint8_t> chunk, bool last, char* to) {
        if (form == Form::Binary) {
            payload->Seal(chunk, last, reinterpret_cast<std::uint8_t*>(to));
            return to + chunk.size() + kTagBytes;
        }
        payload->Seal(chunk, last, sealed.data());
        return armor.Write(sealed.data(), chunk.size() + kTagBytes, to);
    }

    // Seals a chunk into the age text waiting to go out.
    void Seal(std::span<const std::uint8_t> chunk, bool last) {
        const std::size_t at = out.size();
        out.resize(at + TextSize(chunk.size()));
        SealTo(chunk, last, out.data() + at);
    }

    void SealHeldChunk(bool last) {
        Seal({plain.Bytes(), plainSize}, last);
        Wipe(plain.Data(), plainSize);
        plainSize = 0;
    }
};

Encryptor::Encryptor(std::string_view passphrase, Form form, int workFactor) : state_(new State(form)) {
    if (workFactor < 1 || workFactor > kMaxWorkFactor) throw std::invalid_argument("age: work factor out of range");
    // Wiped as the constructor ends: the stream needs only the payload key.
    SecretArray<std::uint8_t, kFileKeyBytes> fileKey;
    RandomBytes(fileKey.Get());

    Stanza stanza{.type = std::string(kScryptType), .args = {}, .body = std::vector<std::uint8_t>(kFileKeyBytes + kTagBytes)};
    std::array<std::uint8_t, 16> salt;
    RandomBytes(salt);
    {
        SecretArray<std::uint8_t, kKeyBytes> wrapKey;
        WrapKey(passphrase, salt, workFactor, wrapKey.Get());
        ChaChaPoly(wrapKey.Get()).Seal(kStanzaNonce, fileKey.Get(), stanza.body.data());
    }
    std::string saltText;
    AppendBase64(salt, saltText);
    stanza.args = {saltText, std::to_string(workFactor)};

    std::string header = WriteHeaderWithoutMac({stanza});
    AppendMacLine(HeaderMac(fileKey.Get(), header), header);
    std::array<std::uint8_t, kPayloadNonceBytes> nonce;
    RandomBytes(nonce);
    state_->payload.emplace(fileKey.Get(), nonce);

    state_->out.reserve(kSealedChunkBytes / 48 * 65 + 256);
    if (form == Form::Armored) state_->sealed.resize(kSealedChunkBytes);
    state_->Emit(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
    state_->Emit(nonce.data(), nonce.size());
}

Encryptor::~Encryptor() = default;

void Encryptor::Feed(std::string_view piece) {
    State& s = *state_;
    if (s.finished || s.next != s.end) throw std::logic_error("age::Encryptor::Feed: the piece before is not used up");
    s.next = reinterpret_cast<const std::uint8_t*>(piece.data());
    s.end = s.next + piece.size();
}

std::size_t Encryptor::Next(char* out, std::size_t room) {
    State& s = *state_;
    std::size_t written = 0;
    while (written < room) {
        if (s.outAt < s.out.size()) {
            const std::size_t n = std::min(room - written, s.out.size() - s.outAt);
            std::memcpy(out + written, s.out.data() + s.outAt, n);
            written += n;
            s.outAt += n;
            if (s.outAt == s.out.size()) {
                s.out.clear();
                s.outAt = 0;
            }
        } else if (s.next != s.end) {
            // A full chunk is sealed only once more text shows it is not the
            // last; one the piece holds whole, with more behind it, is sealed
            // where it lies, its text written straight out where it fits.
            if (s.plainSize == kChunkBytes) {
                s.SealHeldChunk(false);
                continue;
            }
            if (s.plainSize == 0 && static_cast<std::size_t>(s.end - s.next) > kChunkBytes) {
                if (room - written >= s.TextSize(kChunkBytes)) {
                    written = static_cast<std::size_t>(s.SealTo({s.next, kChunkBytes}, false, out + written) - out);
                } else {
                    s.Seal({s.next, kChunkBytes}, false);
                }
                s.next += kChunkBytes;
                continue;
            }
            const std::size_t n = std::min<std::size_t>(s.end - s.next, kChunkBytes - s.plainSize);
            std::memcpy(s.plain.Data() + s.plainSize, s.next, n);
            s.plainSize += n;
            s.next += n;
        } else {
            break;
        }
    }
    return written;
}

void Encryptor::Finish() {
    State& s = *state_;
    if (s.finished || s.next != s.end) throw std::logic_error("age::Encryptor::Finish: the last piece is not used up");
    s.SealHeldChunk(true);
    if (s.form == Form::Armored) s.armor.Finish(s.out);
    s.finished = true;
}

}  // namespace velvarin::age
