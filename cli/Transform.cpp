#include "cli/Transform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "charset/LineEnds.h"
#include "charset/Windows1252.h"
#include "cli/Files.h"
#include "cli/Messages.h"
#include "cli/TemporaryFile.h"
#include "codec/Base64.h"
#include "codec/Base64Fault.h"
#include "envelope/Envelope.h"
#include "error/Error.h"
#include "frontend/QuoteMarks.h"

namespace velvarin::cli {

namespace {

[[noreturn]] void Changed(const Input& input) {
    throw Error("No se puede leer " + input.Describe() + ": el archivo ha cambiado mientras se leía");
}

// Where a piece of text may end: not inside a UTF-8 sequence, and not
// between a CR and the LF that may follow it, for the line ends to convert
// as they would in one piece.
std::size_t TextCut(const char* p, std::size_t n) {
    std::size_t cut = n;
    std::size_t lead = n;
    while (lead > 0 && n - lead < 3 && (static_cast<unsigned char>(p[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead > 0) {
        const auto b = static_cast<unsigned char>(p[lead - 1]);
        const auto length = static_cast<std::size_t>(Utf8SequenceLength(b));
        if (n - (lead - 1) < length) cut = lead - 1;  // a sequence the next piece completes
    }
    if (cut > 0 && p[cut - 1] == '\r') --cut;
    return cut;
}

std::size_t NoCut(const char*, std::size_t n) { return n; }

// A text read a piece at a time; a piece ends where `cut` allows, and what is
// cut off starts the next piece. An encrypted text comes without the quote
// marks before its lines (blanked as they are read, the pieces cut anywhere).
class Pieces {
public:
    enum class Text { Plain, Encrypted };

    Pieces(Input& input, std::size_t (*cut)(const char*, std::size_t), Text text = Text::Plain)
        : input_(input), cut_(cut), buffer_(kFilePieceBytes + 16) {  // room for a cut-off UTF-8 sequence and CR
        if (text == Text::Encrypted) quoteMarks_.emplace();
    }

    // The next piece; empty at the end of the text.
    std::string_view Next() {
        std::copy(buffer_.Data() + taken_, buffer_.Data() + taken_ + carried_, buffer_.Data());
        std::size_t size = carried_;
        for (;;) {
            const std::size_t n = input_.Read(buffer_.Data() + size, kFilePieceBytes);
            if (quoteMarks_) quoteMarks_->Blank(buffer_.Data() + size, n);
            size += n;
            taken_ = n == 0 ? size : cut_(buffer_.Data(), size);  // the end: no more to cut for
            if (taken_ > 0 || n == 0) break;
        }
        carried_ = size - taken_;
        return {buffer_.Data(), taken_};
    }

private:
    Input& input_;
    std::size_t (*cut_)(const char*, std::size_t);
    SecretBytes buffer_;  // plain text when encrypting
    std::size_t taken_ = 0, carried_ = 0;
    std::optional<frontend::QuoteMarks> quoteMarks_;
};

// Utf8ToWindows1252 over one piece of a text, its errors placed in the whole.
class ToWindows1252 {
public:
    // `out` keeps its storage from piece to piece.
    void Convert(std::string_view piece, SecretBytes& out) {
        try {
            Utf8ToWindows1252(piece, LineEnds::Convert, out);
        } catch (const EInvalidUtf8& e) {
            throw EInvalidUtf8(e.bytePosition + bytes_);
        } catch (const EUnrepresentableCharacter& e) {
            throw UnrepresentableCharacter(e.codePoint, e.position + characters_);
        }
        bytes_ += piece.size();
        characters_ += Utf8CharacterCount(piece);
    }

private:
    std::uint64_t bytes_ = 0, characters_ = 0;
};

// Gives an encryptor's text to the output as the encryptor is fed.
class EncryptedWriter {
public:
    EncryptedWriter(TextEncryptor& encryptor, Output& output)
        : encryptor_(encryptor), output_(output), out_(kFilePieceBytes / kLineBytes * kLineCharsWithEnd + TextEncryptor::kMinimumRoom, '\0') {}

    void Feed(std::string_view piece) {
        encryptor_.Feed(piece);
        while (const std::size_t n = encryptor_.Next(out_.data(), out_.size())) output_.Write({out_.data(), n});
    }

    void Finish() { output_.Write({out_.data(), encryptor_.Finish(out_.data())}); }

private:
    TextEncryptor& encryptor_;
    Output& output_;
    std::string out_;  // the encrypted text: nothing to wipe
};

void EncryptText(Mode mode, Input& input, Output& output, const TextKey& key) {
    const bool text = mode == Mode::Text;
    std::uint64_t length = input.Size();
    // In text mode the length header needs the converted length, so a first
    // pass converts the text. A text held in memory keeps that conversion for
    // the second pass, which would cost as much again; a file's is dropped,
    // so that memory stays flat.
    const bool keepConversion = text && input.IsHeldWhole();
    SecretBytes kept;
    if (keepConversion) kept.Reserve(input.Size());  // as long as the text, give or take its line ends
    if (text) {
        length = 0;
        Pieces pieces(input, TextCut);
        ToWindows1252 converter;
        SecretBytes converted;
        for (std::string_view piece; !(piece = pieces.Next()).empty();) {
            converter.Convert(piece, converted);
            length += converted.Size();
            // No need to read on: the length header cannot hold it.
            if (length > static_cast<std::uint64_t>(kMaxPlainTextLength)) throw ETextTooLong(kMaxPlainTextLength);
            if (keepConversion) kept.Append(converted.Data(), converted.Size());
        }
        input.Rewind();
    }

    TextEncryptor encryptor(key, length);
    EncryptedWriter writer(encryptor, output);
    std::uint64_t fed = 0;
    const auto feed = [&](std::string_view piece) {
        fed += piece.size();
        if (fed > length) Changed(input);
        writer.Feed(piece);
    };
    if (keepConversion) {
        feed(kept.View());
    } else {
        Pieces pieces(input, text ? TextCut : NoCut);
        ToWindows1252 converter;
        SecretBytes converted;
        for (std::string_view piece; !(piece = pieces.Next()).empty();) {
            if (text) {
                converter.Convert(piece, converted);
                piece = converted.View();
            }
            feed(piece);
        }
    }
    if (fed != length) Changed(input);
    writer.Finish();
}

// A plain text from a pipe, whose length the header needs before the first
// block and which is known only at its end. A short one is held in memory
// until then. A longer one is enciphered as it arrives, so that the plain
// text never goes to the disk: into a file that no one sees until it is
// complete (-o), its text is written at once and its first characters,
// which the length decides, are put right at the end; otherwise its blocks
// wait in a temporary file until the length is known. Where no temporary
// file can be made, it is held whole.
void EncryptPipe(Mode mode, Input& input, Output& output, const TextKey& key) {
    const bool text = mode == Mode::Text;
    Pieces pieces(input, text ? TextCut : NoCut);
    ToWindows1252 converter;
    SecretBytes converted;
    SecretBytes held;
    bool pastHeld = false;  // what to do past the bound is decided once
    std::optional<BlockEncipherer> encipherer;
    std::optional<TemporaryFile> spool;  // the blocks, encoded at the end
    std::optional<TextEncryptor> direct;  // or encoded into the output as they come
    std::optional<EncryptedWriter> directWriter;
    std::optional<std::array<std::uint8_t, 2>> firstEnciphered;
    std::string blocks;  // enciphered: nothing to wipe
    const auto pass = [&](std::size_t count) {
        if (count >= 2 && !firstEnciphered) {
            firstEnciphered = std::array{static_cast<std::uint8_t>(blocks[0]), static_cast<std::uint8_t>(blocks[1])};
        }
        if (direct) {
            directWriter->Feed({blocks.data(), count});
        } else {
            spool->Write({blocks.data(), count});
        }
    };
    const auto encipher = [&](std::string_view plain) {
        for (std::size_t at = 0; at < plain.size(); at += kFilePieceBytes) {
            pass(encipherer->Encipher(plain.substr(at, kFilePieceBytes), reinterpret_cast<std::uint8_t*>(blocks.data())));
        }
    };
    for (std::string_view piece; !(piece = pieces.Next()).empty();) {
        if (text) {
            converter.Convert(piece, converted);
            piece = converted.View();
        }
        if (!pastHeld && held.Size() + piece.size() > kHeldPipeTextBytes) {
            pastHeld = true;
            if (output.DiscardsOnFailure()) {
                direct.emplace(TextEncryptor::EncipheredLengthLater{});
                directWriter.emplace(*direct, output);
            } else {
                spool.emplace();
            }
            if (direct || spool->Valid()) {
                encipherer.emplace(key);
                blocks.resize(kFilePieceBytes + 16);
                encipher(held.View());
                held = SecretBytes();
            }
        }
        if (encipherer) {
            encipher(piece);
        } else {
            if (held.Size() + piece.size() > static_cast<std::uint64_t>(kMaxPlainTextLength)) {
                throw ETextTooLong(kMaxPlainTextLength);
            }
            held.Append(piece.data(), piece.size());
        }
    }

    if (!encipherer) {
        TextEncryptor encryptor(key, held.Size());
        EncryptedWriter writer(encryptor, output);
        writer.Feed(held.View());
        writer.Finish();
        return;
    }
    pass(encipherer->Finish(reinterpret_cast<std::uint8_t*>(blocks.data())));
    if (direct) {
        directWriter->Finish();
        const auto start = LengthHeaderCharacters(encipherer->Length(), firstEnciphered->data());
        output.RewriteStart({start.data(), start.size()});
        return;
    }
    spool->Rewind();
    TextEncryptor encryptor(TextEncryptor::Enciphered{}, encipherer->Length());
    EncryptedWriter writer(encryptor, output);
    while (const std::size_t n = spool->Read(blocks.data(), kFilePieceBytes)) writer.Feed({blocks.data(), n});
    writer.Finish();
}

// Gives the plain text to the output, in text mode as UTF-8 with LF line
// ends. A CR at the end of a piece waits for the next one, which may begin
// with its LF.
class PlainWriter {
public:
    PlainWriter(Mode mode, Output& output) : text_(mode == Mode::Text), output_(output) {}

    void Write(const char* p, std::size_t n) {
        if (!text_) {
            output_.Write({p, n});
            return;
        }
        if (n == 0) return;
        lineEnds_.See({p, n});
        Windows1252ToUtf8({p, n}, crLfToLf_, converted_);
        output_.Write(converted_.View());
    }

    void Finish() {
        crLfToLf_.Finish([this](char cr) { output_.Write({&cr, 1}); });
    }

    bool LineEndsUnkept() const { return lineEnds_.Unkept(); }

private:
    bool text_;
    Output& output_;
    CrLfToLf crLfToLf_;
    SecretBytes converted_;
    LineEndWatch lineEnds_;
};

[[noreturn]] void Throw(const Message& message) { throw Error(message.text, message.hint); }

// Finds where a text that is not Base64 goes wrong, reading it again from
// the start: only a refused text pays for the search.
[[noreturn]] void ThrowNotBase64(Input& input) {
    input.Rewind();
    Base64FaultFinder finder;
    Pieces pieces(input, NoCut, Pieces::Text::Encrypted);
    for (std::string_view piece; !finder.Found() && !(piece = pieces.Next()).empty();) finder.Feed(piece);
    const std::optional<Base64Fault> fault = finder.Finish();
    if (!fault) throw Error("El texto cifrado no es Base64");  // the file changed since it was refused
    Throw(DescribeBase64Fault(*fault));
}

void DecryptText(const Options& options, Input& input, Output& output, const TextKey& textKey, Notices& notices) {
    const std::uint64_t mostBytes = Base64DecodedSizeBound(input.Size());
    SecretBytes plain(kFilePieceBytes);
    if (!output.DiscardsOnFailure()) {
        // A first pass finds any fault before the output sees a byte; with
        // --forzar, any that leaves nothing to decipher.
        TextDecryptor checker(textKey, mostBytes, TextDecryptor::Mode::Check);
        Pieces pieces(input, NoCut, Pieces::Text::Encrypted);
        for (std::string_view piece; !(piece = pieces.Next()).empty();) {
            checker.Feed(piece);
            while (checker.Next(plain.Bytes(), plain.Size()) != 0) {
            }
        }
        try {
            checker.Finish(plain.Bytes());
        } catch (const ETextCheckFailed&) {
            if (!options.force) throw;
        }
        input.Rewind();
    }

    TextDecryptor decryptor(textKey, mostBytes, options.force ? TextDecryptor::Mode::Recover : TextDecryptor::Mode::Decrypt);
    PlainWriter writer(options.mode, output);
    Pieces pieces(input, NoCut, Pieces::Text::Encrypted);
    for (std::string_view piece; !(piece = pieces.Next()).empty();) {
        decryptor.Feed(piece);
        while (const std::size_t n = decryptor.Next(plain.Bytes(), plain.Size())) writer.Write(plain.Data(), n);
    }
    const std::size_t n = decryptor.Finish(plain.Bytes());
    writer.Write(plain.Data(), n);
    writer.Finish();
    notices.forced = decryptor.Fault();
    notices.lineEndsUnkept = writer.LineEndsUnkept();
}

}  // namespace

void TransformVelvarin(const Options& options, Input& input, Output& output, SecretBytes& key, Notices& notices) {
    if (SameFile(input.Descriptor(), output.Descriptor())) {
        input.HoldWhole();
    } else if (options.command == Command::Descifrar) {
        input.MakeRereadable();
    }
    // The cipher's schedule is all the rest needs of the key.
    const TextKey textKey(key.View());
    key.Clear();
    if (options.command == Command::Cifrar) {
        if (input.IsRegularFile() || input.IsHeldWhole()) {
            EncryptText(options.mode, input, output, textKey);
        } else {
            EncryptPipe(options.mode, input, output, textKey);
        }
        return;
    }
    try {
        DecryptText(options, input, output, textKey, notices);
    } catch (const ENotBase64&) {
        ThrowNotBase64(input);
    } catch (const ETooShortForHeader& e) {
        Throw(DescribeShortText(e.bytes));
    }
}

}  // namespace velvarin::cli
