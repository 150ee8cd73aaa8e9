// age's decryptor: the header, checked by its MAC before any payload, then
// the payload a chunk at a time as the text comes, binary or armored.
#include "age/Age.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "age/Armor.h"
#include "age/Base64.h"
#include "age/GivenFileKey.h"
#include "age/Header.h"
#include "age/Payload.h"
#include "age/Primitives.h"
#include "age/StanzaKeys.h"
#include "platform/Secret.h"

namespace velvarin::age {

struct Decryptor::State {
    enum class Stage { Header, Nonce, Payload, Done };

    // The way in: a passphrase, or a file key given (tests).
    SecretBytes passphrase;
    BeforeScrypt beforeScrypt;
    std::optional<std::vector<std::uint8_t>> givenFileKey;

    // The text as it comes: armored or not, told by its first byte.
    std::optional<bool> armored;
    ArmorReader armor;
    std::string_view piece;
    std::size_t pieceUsed = 0;
    // Bytes of the armor's line read last, where they do not go straight
    // into a chunk: the header, the nonce, a line that ends a chunk.
    std::array<std::uint8_t, kArmorLineBytes> line{};
    std::size_t lineAt = 0, lineSize = 0;

    Stage stage = Stage::Header;
    std::string header;
    HeaderScanner scanner;
    SecretArray<std::uint8_t, kFileKeyBytes> fileKey;  // from the header's stanza to the nonce
    std::array<std::uint8_t, kPayloadNonceBytes> nonce{};
    std::size_t nonceSize = 0;
    std::optional<PayloadCipher> payload;
    std::vector<std::uint8_t> sealed;
    std::size_t sealedSize = 0;
    bool lastOpened = false;  // a full-size last chunk, opened before the text ended

    SecretBytes plain{kChunkBytes};
    std::size_t plainSize = 0, plainAt = 0;
    bool finished = false;
    bool failed = false;

    // Takes bytes of the age file; returns how many. Stops after a chunk
    // opens, so that its plain text goes out before the next one's.
    std::size_t Consume(const std::uint8_t* bytes, std::size_t count);
    // Decodes the armor's lines straight into the chunk being gathered, as
    // many whole lines as it has room for; returns whether it had room.
    bool ReadArmorIntoChunk();
    void TakeHeader(std::string_view bytes, std::size_t& taken);
    void OpenHeader();
    void OpenFullChunk();
    void Finish();
};

Decryptor::Decryptor(std::string_view passphrase, BeforeScrypt beforeScrypt) : state_(new State) {
    state_->passphrase = SecretBytes(passphrase);
    state_->beforeScrypt = std::move(beforeScrypt);
}

Decryptor::Decryptor(const GivenFileKey& fileKey) : state_(new State) {
    state_->givenFileKey.emplace(fileKey.bytes.begin(), fileKey.bytes.end());
}

Decryptor::~Decryptor() = default;

void Decryptor::Feed(std::string_view piece) {
    State& s = *state_;
    if (s.failed || s.finished || s.pieceUsed != s.piece.size()) {
        throw std::logic_error("age::Decryptor::Feed: the piece before is not used up");
    }
    // Binary age starts with its version line; anything else is read as
    // armor, whose reader then says what is wrong with it.
    if (!s.armored && !piece.empty()) s.armored = piece[0] != kBinaryStart[0];
    s.piece = piece;
    s.pieceUsed = 0;
}

std::size_t Decryptor::Next(std::uint8_t* out, std::size_t room) {
    State& s = *state_;
    if (s.failed) throw std::logic_error("age::Decryptor::Next after a failure");
    try {
        std::size_t written = 0;
        while (written < room) {
            if (s.plainAt < s.plainSize) {
                const std::size_t n = std::min(room - written, s.plainSize - s.plainAt);
                std::memcpy(out + written, s.plain.Data() + s.plainAt, n);
                written += n;
                s.plainAt += n;
                if (s.plainAt == s.plainSize) {
                    Wipe(s.plain.Data(), s.plainSize);
                    s.plainAt = s.plainSize = 0;
                }
            } else if (written > 0) {
                // What is written goes out before more of the text is read,
                // which may fail and would take it along.
                break;
            } else if (s.lineAt < s.lineSize) {
                s.lineAt += s.Consume(s.line.data() + s.lineAt, s.lineSize - s.lineAt);
            } else if (s.pieceUsed < s.piece.size()) {
                if (!*s.armored) {
                    s.pieceUsed += s.Consume(reinterpret_cast<const std::uint8_t*>(s.piece.data()) + s.pieceUsed,
                                             s.piece.size() - s.pieceUsed);
                } else if (!s.ReadArmorIntoChunk()) {
                    s.lineAt = 0;
                    s.lineSize = s.armor.Read(s.piece, &s.pieceUsed, s.line.data(), s.line.size());
                }
            } else {
                break;
            }
        }
        return written;
    } catch (...) {
        s.failed = true;
        throw;
    }
}

void Decryptor::Finish() {
    State& s = *state_;
    if (s.failed || s.finished || s.pieceUsed != s.piece.size() || s.lineAt != s.lineSize || s.plainAt != s.plainSize) {
        throw std::logic_error("age::Decryptor::Finish: the last piece is not used up");
    }
    try {
        s.Finish();
    } catch (...) {
        s.failed = true;
        throw;
    }
}

std::size_t Decryptor::State::Consume(const std::uint8_t* bytes, std::size_t count) {
    std::size_t taken = 0;
    while (taken < count && plainSize == 0) {
        const std::uint8_t* at = bytes + taken;
        const std::size_t left = count - taken;
        switch (stage) {
            case Stage::Header:
                TakeHeader({reinterpret_cast<const char*>(at), left}, taken);
                break;
            case Stage::Nonce: {
                const std::size_t n = std::min(left, nonce.size() - nonceSize);
                std::copy_n(at, n, nonce.begin() + nonceSize);
                nonceSize += n;
                taken += n;
                if (nonceSize == nonce.size()) {
                    payload.emplace(fileKey.Get(), nonce);
                    // The payload key is all the rest needs: the file key
                    // goes now rather than with the stream.
                    Wipe(fileKey.Data(), fileKey.Size());
                    sealed.resize(kSealedChunkBytes);
                    stage = Stage::Payload;
                }
                break;
            }
            case Stage::Payload: {
                if (lastOpened) throw EDamaged(Damage::Payload, "hay datos tras el último fragmento del contenido");
                const std::size_t n = std::min(left, sealed.size() - sealedSize);
                std::copy_n(at, n, sealed.begin() + sealedSize);
                sealedSize += n;
                taken += n;
                if (sealedSize == sealed.size()) OpenFullChunk();
                break;
            }
            case Stage::Done:
                throw std::logic_error("age::Decryptor: bytes after the end");
        }
    }
    return taken;
}

bool Decryptor::State::ReadArmorIntoChunk() {
    if (stage != Stage::Payload || lastOpened) return false;
    const std::size_t lines = (sealed.size() - sealedSize) / kArmorLineBytes;
    if (lines == 0) return false;
    sealedSize += armor.Read(piece, &pieceUsed, sealed.data() + sealedSize, lines * kArmorLineBytes);
    if (sealedSize == sealed.size()) OpenFullChunk();
    return true;
}

void Decryptor::State::TakeHeader(std::string_view bytes, std::size_t& taken) {
    const std::size_t before = header.size();
    header.append(bytes.substr(0, kMostHeaderBytes + 1 - before));
    const std::optional<std::size_t> end = scanner.End(header);
    if (!end) {
        if (header.size() > kMostHeaderBytes) throw EDamaged(Damage::Header, "la cabecera pasa de 1 MiB");
        taken += header.size() - before;
        return;
    }
    taken += *end - before;
    header.resize(*end);
    OpenHeader();
}

void Decryptor::State::OpenHeader() {
    const Header parsed = ParseHeader(header);
    const std::optional<ScryptStanza> stanza = ReadScryptStanza(parsed);
    if (givenFileKey) {
        if (givenFileKey->size() != kFileKeyBytes) throw EDamaged(Damage::Header, "la clave de archivo no mide 16 bytes");
        std::copy(givenFileKey->begin(), givenFileKey->end(), fileKey.Get().begin());
    } else {
        if (!stanza) throw ENoPassphraseStanza();
        if (beforeScrypt) beforeScrypt(stanza->workFactor);
        SecretArray<std::uint8_t, kKeyBytes> wrapKey;
        WrapKey(passphrase.View(), stanza->salt, stanza->workFactor, wrapKey.Get());
        passphrase.Clear();
        if (!ChaChaPoly(wrapKey.Get()).Open(kStanzaNonce, stanza->body, fileKey.Get().data())) {
            throw EWrongPassphrase();
        }
    }
    if (!EqualInConstantTime(HeaderMac(fileKey.Get(), parsed.macInput), parsed.mac)) {
        throw EDamaged(Damage::HeaderMac, "el MAC de la cabecera no coincide");
    }
    header = std::string();
    stage = Stage::Nonce;
}

void Decryptor::State::OpenFullChunk() {
    // A full chunk is the last one only if it does not open as any other.
    const std::span<const std::uint8_t> chunk(sealed.data(), sealedSize);
    if (!payload->Open(chunk, false, plain.Bytes())) {
        if (!payload->Open(chunk, true, plain.Bytes())) {
            throw EDamaged(Damage::Payload, "el fragmento " + std::to_string(payload->Chunks() + 1) +
                                                " del contenido no supera su autenticación");
        }
        lastOpened = true;
    }
    plainSize = kChunkBytes;
    plainAt = 0;
    sealedSize = 0;
}

void Decryptor::State::Finish() {
    if (armored && *armored) armor.Finish();
    switch (stage) {
        case Stage::Header:
            throw EDamaged(Damage::Header, header.empty() ? "el texto está vacío" : "el texto termina dentro de la cabecera");
        case Stage::Nonce:
            throw EDamaged(Damage::Header, "falta el nonce del contenido");
        case Stage::Payload:
            break;
        case Stage::Done:
            throw std::logic_error("age::Decryptor::Finish twice");
    }
    if (!lastOpened) {
        if (sealedSize < kTagBytes) throw EDamaged(Damage::Payload, "el contenido termina sin su último fragmento");
        const bool first = payload->Chunks() == 0;
        if (!payload->Open({sealed.data(), sealedSize}, true, plain.Bytes())) {
            throw EDamaged(Damage::Payload, "el fragmento " + std::to_string(payload->Chunks() + 1) +
                                                " del contenido no supera su autenticación");
        }
        // Only an empty text has an empty chunk, its only one.
        if (sealedSize == kTagBytes && !first) throw EDamaged(Damage::Payload, "el último fragmento del contenido está vacío");
        plainSize = sealedSize - kTagBytes;
        plainAt = 0;
        sealedSize = 0;
    }
    stage = Stage::Done;
    finished = true;
}

}  // namespace velvarin::age
