// Every cipher path this processor offers against the table-driven reference
// cipher, and every codec path against the scalar codec: the same blocks, the same text, the
// same acceptance and rejection, the same results and errors from the text
// operations.
//
// The first byte picks what is compared; the rest is the material.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "EncryptedTextParts.h"
#include "FuzzSupport.h"
#include "Reference.h"
#include "cipher/AES.h"
#include "cipher/CipherPath.h"
#include "codec/Base64.h"
#include "codec/CodecPath.h"
#include "envelope/Envelope.h"

namespace {

using namespace velvarin;

const std::vector<CipherPath> kCipherPaths = SupportedCipherPaths();
const std::vector<CodecPath> kCodecPaths = SupportedCodecPaths();

std::string AsString(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Whole blocks, apart and in place, each path keyed from the key, against
// the table-driven reference.
void CompareCipherPaths(std::string_view key, std::string data) {
    const TKey256 buffer = fuzz::KeyBufferOf(key);
    const std::size_t blocks = data.size() / 16;
    const std::string whole = data.substr(0, blocks * 16);
    const std::string reference[2] = {fuzz::ReferenceBlocks(whole, key, true), fuzz::ReferenceBlocks(whole, key, false)};
    const auto* in = reinterpret_cast<const std::uint8_t*>(data.data());
    for (CipherPath path : kCipherPaths) {
        const KeyedCipher cipher(buffer, path);
        std::string results[2];
        std::string out(blocks * 16, '\0');
        auto* o = reinterpret_cast<std::uint8_t*>(out.data());
        EncryptBlocks(in, o, blocks, cipher);
        results[0] = out;
        DecryptBlocks(o, o, blocks, cipher);  // in place
        FUZZ_CHECK(out == whole, "deciphering undoes enciphering");
        DecryptBlocks(in, o, blocks, cipher);
        results[1] = out;
        for (int i = 0; i < 2; ++i) FUZZ_CHECK(results[i] == reference[i], CipherPathName(path));
    }
}

struct Decoded {
    bool accepted = false;
    std::string bytes;
    bool operator==(const Decoded&) const = default;
};

// The whole text in one piece into room for all its bytes.
Decoded DecodeWhole(std::string_view text) {
    const std::optional<std::string> bytes = test::Decode(text);
    return {bytes.has_value(), bytes.value_or(std::string())};
}

// The piece-by-piece decoder: the text fed `cut` characters at a time, the
// bytes taken `room` at a time.
Decoded DecodeInPieces(std::string_view text, std::size_t room, std::size_t cut) {
    Base64Decoder decoder;
    std::vector<std::uint8_t> buffer(room);
    Decoded out;
    for (std::size_t at = 0; at < text.size(); at += cut) {
        decoder.Feed(text.substr(at, cut));
        while (std::size_t n = decoder.Next(buffer.data(), room)) out.bytes.append(reinterpret_cast<char*>(buffer.data()), n);
    }
    out.bytes.append(reinterpret_cast<char*>(buffer.data()), decoder.Finish(buffer.data()));
    out.accepted = decoder.Accepted();
    if (!out.accepted) out.bytes.clear();  // void, as its contract says
    return out;
}

// A text that the fast decoders take line by line: the encoder's text of the
// payload, with edits made by the rest of the input (three bytes each: a
// position, what to do, a character).
std::string EditedText(std::string_view payload, std::string_view edits) {
    std::string text = Base64Encode(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
    for (std::size_t e = 0; e + 3 <= edits.size() && !text.empty(); e += 3) {
        const std::size_t at = (static_cast<std::uint8_t>(edits[e]) * 7u) % text.size();
        const char c = edits[e + 2];
        switch (static_cast<std::uint8_t>(edits[e + 1]) % 4) {
            case 0: text[at] = c; break;
            case 1: text.insert(at, 1, c); break;
            case 2: text.erase(at, 1); break;
            case 3: text.erase(at, 2); break;  // a line end, say
        }
    }
    return text;
}

void CompareCodecPaths(std::string_view text, std::string_view bytes, std::size_t room, std::size_t cut) {
    std::string referenceText;
    Decoded reference, referencePieces;
    for (CodecPath path : kCodecPaths) {
        SetCodecPath(path);
        const std::string encoded = Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const Decoded whole = DecodeWhole(text);
        const Decoded pieces = DecodeInPieces(text, room, cut);
        FUZZ_CHECK(whole == pieces, "decoding whole and in pieces agree");
        if (path == CodecPath::Scalar) {
            referenceText = encoded;
            reference = whole;
            referencePieces = pieces;
        } else {
            FUZZ_CHECK(encoded == referenceText, CodecPathName(path));
            FUZZ_CHECK(whole == reference, CodecPathName(path));
            FUZZ_CHECK(pieces == referencePieces, CodecPathName(path));
        }
    }
}

using fuzz::Outcome;
using fuzz::Run;

// Both text operations, by value and into a reused result string that holds
// the text itself: each cipher path with the scalar codec, then each codec
// path with the fastest cipher path, against the operations spelled out with
// the table-driven reference cipher (Reference.h).
void CompareTextOperations(std::string_view key, std::string_view plain, std::string_view edits) {
    std::vector<std::pair<CipherPath, CodecPath>> pairs;
    for (CipherPath cipher : kCipherPaths) pairs.emplace_back(cipher, CodecPath::Scalar);
    for (CodecPath codec : kCodecPaths)
        if (codec != CodecPath::Scalar) pairs.emplace_back(kCipherPaths.back(), codec);

    const std::string encrypted = fuzz::ReferenceEncrypt(plain, key);
    std::string damaged = encrypted;
    for (std::size_t e = 0; e + 2 <= edits.size() && !damaged.empty(); e += 2) {
        damaged[(static_cast<std::uint8_t>(edits[e]) * 13u) % damaged.size()] = edits[e + 1];
    }
    const Outcome decrypted = fuzz::ReferenceDecrypt(damaged, key);
    for (const auto& [cipher, codec] : pairs) {
        SetCipherPath(cipher);
        SetCodecPath(codec);
        const Outcome byValue = Run([&] { return CifrarCadena(std::string(plain), std::string(key)); });
        const Outcome intoString = Run([&] {
            std::string result = "prefijo:" + std::string(plain);
            CifrarCadena(std::string_view(result).substr(8), key, result);
            return result;
        });
        FUZZ_CHECK(byValue == intoString, "by value and into a reused string agree");
        FUZZ_CHECK(byValue == (Outcome{encrypted, ""}), "the reference's encrypted text");
        const Outcome backByValue = Run([&] { return DescifrarCadena(damaged, std::string(key)); });
        const Outcome backIntoString = Run([&] {
            std::string result = "prefijo:" + damaged;
            DescifrarCadena(std::string_view(result).substr(8), key, result);
            return result;
        });
        FUZZ_CHECK(backByValue == backIntoString, "by value and into a reused string agree");
        FUZZ_CHECK(backByValue == decrypted, "the reference's result or error");
        if (encrypted == damaged) FUZZ_CHECK(backByValue.result == plain, "the text comes back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t selector = data[0];
    const std::size_t split = std::min<std::size_t>(data[1], size - 2);  // where the second part begins
    const std::string first = AsString(data + 2, split);
    const std::string second = AsString(data + 2 + split, size - 2 - split);

    const CipherPath savedCipher = ActiveCipherPath();
    const CodecPath savedCodec = ActiveCodecPath();
    switch (selector % 4) {
        case 0:  // key, then data for the cipher
            CompareCipherPaths(first, second);
            break;
        case 1:  // a text as it stands, and bytes to encode
            CompareCodecPaths(second, first, 3 + selector / 4, 1 + selector * 7u % 200);
            break;
        case 2:  // an encoder's text with edits
            CompareCodecPaths(EditedText(second, first), second, 3 + selector / 4, 1 + selector * 7u % 200);
            break;
        case 3:  // key and edits, then the plain text
            CompareTextOperations(first.substr(0, first.size() / 2), second, first.substr(first.size() / 2));
            break;
    }
    SetCipherPath(savedCipher);
    SetCodecPath(savedCodec);
    return 0;
}
