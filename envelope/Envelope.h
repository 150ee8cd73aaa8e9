// The encrypted text format and the two text operations.
//
// Encrypted bytes: a 4-byte length header (the plain text's length L as a
// signed 32-bit integer, least significant byte first, in the clear), then
// ceil(L / 16) AES-256 blocks of the text, each enciphered on its own, the
// last one filled up with zero bytes. The encrypted text is those bytes in
// the Base64 text form (64-character lines, each followed by CR LF).
//
// Texts are 8-bit strings (Windows-1252 where they hold characters). The
// failures named here are those of error/Error.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cipher/AES.h"
#include "codec/Base64.h"
#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin {

// The longest plain text the length header can describe.
inline constexpr std::int64_t kMaxPlainTextLength = 0x7FFFFFFF;

// The encrypted bytes of a plain text of `length` bytes: the length header
// and the blocks that hold the text.
inline constexpr std::uint64_t EncryptedByteCount(std::uint64_t length) { return 4 + (length + 15) / 16 * 16; }

namespace detail {
struct TextParts;  // envelope/EnvelopeParts.h: the text operations' own use of the classes below
}

// The plain text and the key (its first 32 bytes count) to the encrypted text.
std::string CifrarCadena(std::string text, std::string key);

// An encrypted text and the key back to the plain text. A text that is not
// Base64 or gives fewer than 4 bytes fails with EReadError (ENotBase64,
// ETooShortForHeader); blocks that do not fit the length header with
// EDamagedText; a zero fill behind the text's last byte that is not zero
// (a wrong key, mostly) with EWrongKey. A negative length header with no
// blocks gives the empty text.
std::string DescifrarCadena(std::string text, std::string key);

// The same two operations, with the same texts and the same errors, writing
// into `result` and reusing its storage: a caller that works through many
// texts keeps one result string and spares the cost of fresh memory. `text`
// may lie inside `result`. On failure `result` is left empty (and what was
// deciphered into it is wiped first).
void CifrarCadena(std::string_view text, std::string_view key, std::string& result);
void DescifrarCadena(std::string_view text, std::string_view key, std::string& result);

// Decrypts as DescifrarCadena does, but gives what deciphers in spite of a
// failed check (EDamagedText, EWrongKey), as TextDecryptor::Mode::Recover
// describes, and returns the check that failed. A text with nothing to
// decipher fails as in DescifrarCadena.
std::optional<TextFault> RecoverPlainText(std::string_view text, std::string_view key, std::string& result);

// The same two operations on a text that arrives, and leaves, piece by
// piece: for a file too large to hold in memory. The encrypted text and the
// errors are those of CifrarCadena and DescifrarCadena.

// The cipher keyed by a key text: the key buffer holds the text's first 32
// bytes, zeros after a shorter one. Its schedule is made once, on the path in
// use, and wiped when it goes. The encryptors and decryptors below that are
// given a TextKey use its schedule, from any thread; it must outlive them.
class TextKey {
public:
    explicit TextKey(std::string_view key);

    const KeyedCipher& Cipher() const { return cipher_; }

private:
    TextKey(std::string_view key, SecretArray<std::uint8_t, 32>&& buffer);

    KeyedCipher cipher_;
};

// Encrypts a plain text of known length given piece by piece; the pieces may
// be cut anywhere.
//
//     TextEncryptor encryptor(key, length);
//     for each piece:
//         encryptor.Feed(piece);
//         while (std::size_t n = encryptor.Next(buffer, size)) write(buffer, n);
//     write(buffer, encryptor.Finish(buffer));
class TextEncryptor {
public:
    static constexpr std::size_t kMinimumRoom = 2 * kLineCharsWithEnd;

    // `length` is the whole plain text's; more than the length header can
    // describe throws ETextTooLong.
    TextEncryptor(std::string_view key, std::uint64_t length);
    TextEncryptor(const TextKey& key, std::uint64_t length);
    // Encodes blocks that a BlockEncipherer enciphered from a plain text of
    // `length` bytes: the pieces fed are those blocks, cut anywhere.
    struct Enciphered {};
    TextEncryptor(Enciphered, std::uint64_t length);
    // The same for a text whose length is known only once its last block is
    // fed: the length header is written as zero, and the text's first
    // characters are put right afterwards with LengthHeaderCharacters. Its
    // EncryptedSize is unknown.
    struct EncipheredLengthLater {};
    explicit TextEncryptor(EncipheredLengthLater);
    ~TextEncryptor();
    TextEncryptor(const TextEncryptor&) = delete;
    TextEncryptor& operator=(const TextEncryptor&) = delete;

    // The number of characters of the whole encrypted text.
    std::size_t EncryptedSize() const;

    // The next piece of the plain text; the piece before must be used up.
    void Feed(std::string_view piece);

    // Writes whole lines of the encrypted text to `out`, at most `room`
    // characters (room >= kMinimumRoom), and returns how many; 0 once the
    // piece is used up.
    std::size_t Next(char* out, std::size_t room);

    // After the last piece: writes the rest of the encrypted text (at most
    // kMinimumRoom characters) and returns how many. Throws std::logic_error
    // when the pieces did not come to the length given at the start.
    std::size_t Finish(char* out);

private:
    friend class TextDecryptor;  // its stage is as large
    friend struct detail::TextParts;

    // What the text operations encipher and encode (decode and decipher) at a
    // time: a multiple of both the block (16 bytes) and the line (48 bytes).
    // Small, so that the bytes and their text stay in the first-level cache
    // between the cipher and the codec; measured best at 3 to 6 KiB, larger
    // chunks are markedly slower.
    static constexpr std::size_t kChunkBytes = kLineBytes * 128;

    // Encrypts only the plain text from byte `from` on (EnvelopeParts.h).
    TextEncryptor(const TextKey& key, std::uint64_t length, std::uint64_t from, const std::uint8_t* blockBefore);

    bool Encipher();
    void EncipherBlocks(const std::uint8_t* in, std::uint8_t* out, std::size_t count) const;

    std::optional<TextKey> ownKey_;  // when given the key text
    const KeyedCipher* cipher_;      // none when fed enciphered blocks
    std::uint64_t length_;
    bool lengthLater_ = false;
    std::uint64_t fed_ = 0;
    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    std::size_t staged_ = 0;  // enciphered bytes waiting for their line (the length header first)
    std::size_t partial_ = 0;  // plain bytes of a block not yet complete
    alignas(16) SecretArray<std::uint8_t, 16> block_;  // plain text: a block begun in one piece
    alignas(64) std::uint8_t stage_[kLineBytes + 16 + kChunkBytes + kLineBytes];  // and a line's copy past the end
};

// Enciphers a plain text whose length is known only at its end (one read
// from a pipe) as it arrives. Its blocks are held until the length header
// can go before them; they are not plain text, so a temporary file will do.
//
//     BlockEncipherer encipherer(key);
//     for each piece:
//         hold(buffer, encipherer.Encipher(piece, buffer));
//     hold(buffer, encipherer.Finish(buffer));
//     TextEncryptor encryptor(TextEncryptor::Enciphered{}, encipherer.Length());
//     then each held piece, as a TextEncryptor is fed plain text.
class BlockEncipherer {
public:
    explicit BlockEncipherer(const TextKey& key);
    ~BlockEncipherer();
    BlockEncipherer(const BlockEncipherer&) = delete;
    BlockEncipherer& operator=(const BlockEncipherer&) = delete;

    // Enciphers the piece's whole blocks (with a block begun in the piece
    // before) into `out`, which has room for piece.size() + 16 bytes, and
    // returns how many bytes it wrote; the rest waits for the next piece.
    // A text that grows past what the length header can describe throws
    // ETextTooLong.
    std::size_t Encipher(std::string_view piece, std::uint8_t* out);

    // After the last piece: the last block, filled up with zeros, into `out`
    // (room for 16 bytes); returns 16, or 0 when no block was begun.
    std::size_t Finish(std::uint8_t* out);

    // The plain bytes fed so far.
    std::uint64_t Length() const { return length_; }

private:
    const KeyedCipher& cipher_;
    std::uint64_t length_ = 0;
    std::size_t partial_ = 0;  // plain bytes of a block not yet complete
    alignas(16) SecretArray<std::uint8_t, 16> block_;
};

// The characters at the start of an encrypted text that its length header
// decides: the header's 4 bytes and the first 2 enciphered bytes behind it
// are its first 8 Base64 characters, and no later character depends on the
// length. For a text of `length` plain bytes whose enciphered blocks begin
// with `firstEnciphered` (null for an empty text).
inline constexpr std::size_t kLengthHeaderChars = 8;
std::array<char, kLengthHeaderChars> LengthHeaderCharacters(std::uint64_t length, const std::uint8_t* firstEnciphered);

// Decrypts an encrypted text given piece by piece; the pieces may be cut
// anywhere. What it gives out is the plain text, but only Finish tells
// whether the text was sound: on an error, throw away what it gave.
//
//     TextDecryptor decryptor(key);
//     for each piece:
//         decryptor.Feed(piece);
//         while (std::size_t n = decryptor.Next(buffer, size)) write(buffer, n);
//     write(buffer, decryptor.Finish(buffer));
class TextDecryptor {
public:
    static constexpr std::size_t kMinimumRoom = 64;

    enum class Mode {
        // Gives out the plain text; Finish throws when a check fails.
        Decrypt,
        // Gives out nothing, for Finish to tell whether decrypting would
        // succeed: of the blocks, only the one the text ends in is
        // deciphered, for its zero fill.
        Check,
        // Gives out what deciphers whatever the checks say: the blocks cut
        // to the length header where the header fits them, all of them
        // (a last partial one filled up with zeros) where it does not.
        // Finish then throws only for a text with nothing to decipher, and
        // Fault tells which check failed.
        Recover,
    };

    // `mostBytes`, when the caller knows it, is the most bytes the whole text
    // can decode to (Base64DecodedSizeBound of its size): a length header
    // beyond it is damaged, and no more than the text holds is deciphered.
    explicit TextDecryptor(std::string_view key, std::uint64_t mostBytes = UINT64_MAX, Mode mode = Mode::Decrypt);
    explicit TextDecryptor(const TextKey& key, std::uint64_t mostBytes = UINT64_MAX, Mode mode = Mode::Decrypt);
    ~TextDecryptor();
    TextDecryptor(const TextDecryptor&) = delete;
    TextDecryptor& operator=(const TextDecryptor&) = delete;

    // The next piece of the encrypted text; the piece before must be used up.
    void Feed(std::string_view piece);

    // Writes plain text to `out`, at most `room` bytes (room >= kMinimumRoom),
    // and returns how many; 0 once the piece is used up.
    std::size_t Next(std::uint8_t* out, std::size_t room);

    // The length header, once its 4 bytes are decoded.
    std::optional<std::int32_t> Length() const;

    // After the last piece: writes the last bytes of the plain text (at most
    // kMinimumRoom) and returns how many. Throws ENotBase64 for a text that
    // is not Base64, ETooShortForHeader for one that gives fewer than 4
    // bytes; and, unless recovering, EDamagedText for blocks that do not
    // fit the length header and EWrongKey for a zero fill that is not zero.
    std::size_t Finish(std::uint8_t* out);

    // After Finish when recovering: the check the text failed, if any.
    std::optional<TextFault> Fault() const { return fault_; }

private:
    friend struct detail::TextParts;

    // Decrypts only the rest of a text from its `from`-th byte behind the
    // header on (EnvelopeParts.h).
    TextDecryptor(const TextKey& key, std::uint64_t mostBytes, std::int32_t length, std::uint64_t from);
    bool EndsAt(std::uint64_t bodyBytes) const;

    void Take(std::uint8_t* bytes, std::size_t count);
    std::size_t Decipher(std::uint8_t* out);
    std::size_t DecipherHoldingLast(std::uint8_t* out, std::size_t blocks);
    std::size_t GiveHeld(std::uint8_t* out);

    std::optional<TextKey> ownKey_;  // when given the key text
    const KeyedCipher& cipher_;
    Base64Decoder decoder_;
    std::uint64_t mostBody_;
    Mode mode_;
    std::uint8_t header_[4] = {};
    int headerBytes_ = 0;
    std::uint64_t wanted_ = 0;  // plain bytes to give out, once the header is known
    std::uint64_t stopAt_ = UINT64_MAX;
    std::uint64_t given_ = 0;
    std::uint64_t body_ = 0;    // bytes decoded behind the header
    std::size_t staged_ = 0;    // decoded bytes waiting to be deciphered
    bool fillIsZero_ = true;    // the fill of the block the text ends in, once deciphered
    std::optional<TextFault> fault_;
    bool holding_ = false;      // recovering: the last block deciphered waits in held_
    SecretArray<std::uint8_t, 16> held_;
    alignas(64) std::uint8_t stage_[16 + TextEncryptor::kChunkBytes + 16];  // and a block's copy past the end
};

}  // namespace velvarin
