// The age format (age-encryption.org/v1) with a passphrase: texts that other
// tools read, authenticated, with the key stretched by scrypt.
//
// An age file is a textual header that carries a random 16-byte file key
// sealed under the passphrase (scrypt, then ChaCha20-Poly1305), an HMAC of
// the header, and the payload: a 16-byte nonce, then the plain text in
// chunks of 64 KiB, each sealed with ChaCha20-Poly1305 under a key derived
// from the file key and the nonce (STREAM). Its armored form is that file
// in Base64, in lines of 64 characters, between "-----BEGIN AGE ENCRYPTED
// FILE-----" and "-----END AGE ENCRYPTED FILE-----".
//
// Texts are bytes, carried as they are. Only passphrase stanzas are opened;
// a file made for other kinds of recipient is refused (ENoPassphraseStanza).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "age/TextKind.h"
#include "error/Error.h"

namespace velvarin::age {

// The scrypt work factor (the base-2 logarithm of its N) of every text this
// program writes: about 256 MiB and a second of work.
inline constexpr int kWorkFactor = 18;
// The most a text may ask of decryption (4 GiB); more is refused unread.
inline constexpr int kMaxWorkFactor = 22;

// How the plain text is cut into chunks.
inline constexpr std::size_t kChunkBytes = 64 * 1024;

enum class Form {
    Armored,  // ASCII text, LF line ends
    Binary,
};

// Base of the failures that are an age text's own. Each carries its kind
// and, where one helps, its hint (error/Error.h).
class EAge : public Error {
public:
    using Error::Error;
};

// No passphrase stanza opens with the passphrase given.
class EWrongPassphrase : public EAge {
public:
    EWrongPassphrase();
};

// Where a text failed its checks.
enum class Damage {
    Header,     // not a header of this format, or its nonce missing
    HeaderMac,  // a well-formed header whose MAC is wrong
    Payload,    // a chunk that fails its tag, a missing last chunk, data behind it
};

// What every damaged text is told: where is for its hint.
inline constexpr char kDamagedMessage[] = "El texto cifrado está dañado o ha sido modificado.";

// The text was altered or damaged: a check failed, so nothing more of it is
// given out. what() is kDamagedMessage for every kind; Detail(), its hint,
// says where.
class EDamaged : public EAge {
public:
    EDamaged(Damage damage, std::string detail);
    Damage Where() const { return damage_; }
    const std::string& Detail() const { return Hint(); }

private:
    Damage damage_;
};

// The ASCII armor around the text is not the strict form.
class EArmor : public EAge {
public:
    explicit EArmor(const std::string& detail);
};

// The file's stanzas are all of other kinds (public keys, plug-ins).
class ENoPassphraseStanza : public EAge {
public:
    ENoPassphraseStanza();
};

// The passphrase stanza asks for a work factor above kMaxWorkFactor.
class EWorkFactorTooHigh : public EAge {
public:
    explicit EWorkFactorTooHigh(std::string_view workFactor);
};

// The whole plain text to an age text, at `workFactor` (tests may lower it;
// the program always uses kWorkFactor).
std::string Encrypt(std::string_view plain, std::string_view passphrase, Form form = Form::Armored,
                    int workFactor = kWorkFactor);

// A whole age text, armored or binary, back to its plain text. On failure
// `result` is wiped and left empty.
void Decrypt(std::string_view text, std::string_view passphrase, std::string& result);
std::string Decrypt(std::string_view text, std::string_view passphrase);

// The same two operations on a text that arrives, and leaves, piece by
// piece, into buffers the caller owns: memory stays flat whatever the size.

// Encrypts a plain text given piece by piece; the pieces may be cut
// anywhere, and the length need not be known.
//
//     Encryptor encryptor(passphrase, form);  // scrypt runs here
//     for each piece:
//         encryptor.Feed(piece);
//         while (std::size_t n = encryptor.Next(buffer, size)) write(buffer, n);
//     encryptor.Finish();
//     while (std::size_t n = encryptor.Next(buffer, size)) write(buffer, n);
class Encryptor {
public:
    explicit Encryptor(std::string_view passphrase, Form form = Form::Armored, int workFactor = kWorkFactor);
    ~Encryptor();
    Encryptor(const Encryptor&) = delete;
    Encryptor& operator=(const Encryptor&) = delete;

    // The next piece of the plain text; the piece before must be used up.
    void Feed(std::string_view piece);

    // Writes the age text on to `out`, at most `room` bytes, and returns how
    // many; 0 once the piece is used up (after Finish: once all is out).
    std::size_t Next(char* out, std::size_t room);

    // After the last piece: the rest of the text is then given by Next.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Decrypts an age text given piece by piece, armored or binary (told by its
// first byte); the pieces may be cut anywhere. Plain text is given out only
// a chunk at a time, once that chunk has passed its check: what Next gave
// stays good even when a later chunk fails.
//
//     Decryptor decryptor(passphrase);
//     for each piece:
//         decryptor.Feed(piece);
//         while (std::size_t n = decryptor.Next(buffer, size)) write(buffer, n);
//     decryptor.Finish();
//     while (std::size_t n = decryptor.Next(buffer, size)) write(buffer, n);
//
// Next runs scrypt once the header is in, and throws EWrongPassphrase,
// ENoPassphraseStanza, EWorkFactorTooHigh, EDamaged or EArmor; Finish throws
// EDamaged or EArmor for a text that ends too soon or badly.
class Decryptor {
public:
    // Told the passphrase stanza's work factor (at most kMaxWorkFactor) once
    // the header is in, before scrypt runs: to warn of a costly text, or to
    // stop before it by throwing, which Next passes on.
    using BeforeScrypt = std::function<void(int workFactor)>;

    explicit Decryptor(std::string_view passphrase, BeforeScrypt beforeScrypt = {});
    // Opens the header with a file key given instead of a passphrase, for the
    // checks of the header, its MAC and the payload on their own (see
    // age/GivenFileKey.h).
    struct GivenFileKey;
    explicit Decryptor(const GivenFileKey& fileKey);
    ~Decryptor();
    Decryptor(const Decryptor&) = delete;
    Decryptor& operator=(const Decryptor&) = delete;

    // The next piece of the age text; the piece before must be used up.
    void Feed(std::string_view piece);

    // Writes authenticated plain text to `out`, at most `room` bytes, and
    // returns how many; 0 once the piece is used up (after Finish: once all
    // is out).
    std::size_t Next(std::uint8_t* out, std::size_t room);

    // After the last piece: checks the end of the text; the last chunk's
    // plain text is then given by Next.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velvarin::age
