// The text operations piece by piece (TextEncryptor, TextDecryptor), with
// pieces cut anywhere and output taken in pieces of any allowed size: the
// encrypted text, the plain text and the error of the operations spelled out
// step by step (Reference.h), and so does recovering. Checking only must
// fail exactly when decrypting fails, and memory stays flat.
//
// The first byte picks the direction and the mode, the second seeds the cuts;
// then come the key (as in the other targets) and the text.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Reference.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"
#include "error/Error.h"

namespace {

using namespace velvarin;

// Piece sizes from a small generator seeded by the input.
class Cuts {
public:
    explicit Cuts(std::uint8_t seed) : state_(seed * 2654435761u + 1), most_(1 + seed % 97 * 7) {}
    std::size_t Next() {
        state_ = state_ * 1103515245u + 12345u;
        return 1 + (state_ >> 16) % most_;
    }

private:
    std::uint32_t state_;
    std::size_t most_;
};

using fuzz::Outcome;

std::string Encrypt(const std::string& key, const std::string& text, Cuts& cuts) {
    TextEncryptor encryptor(key, text.size());
    std::string out;
    std::vector<char> buffer(TextEncryptor::kMinimumRoom + 300);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = std::min(cuts.Next(), text.size() - at);
        encryptor.Feed(std::string_view(text).substr(at, piece));
        at += piece;
        const std::size_t room = TextEncryptor::kMinimumRoom + cuts.Next() % 300;
        while (std::size_t n = encryptor.Next(buffer.data(), room)) out.append(buffer.data(), n);
    }
    out.append(buffer.data(), encryptor.Finish(buffer.data()));
    FUZZ_CHECK(out.size() == encryptor.EncryptedSize(), "the size told beforehand");
    return out;
}

// The plain text, or what recovering gives; `error` holds the error's
// message, or the failed check's when recovering.
Outcome Decrypt(TextDecryptor& decryptor, const std::string& text, Cuts& cuts) {
    Outcome outcome;
    std::vector<std::uint8_t> buffer(TextDecryptor::kMinimumRoom + 300);
    try {
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t piece = std::min(cuts.Next(), text.size() - at);
            decryptor.Feed(std::string_view(text).substr(at, piece));
            at += piece;
            const std::size_t room = TextDecryptor::kMinimumRoom + cuts.Next() % 300;
            while (std::size_t n = decryptor.Next(buffer.data(), room)) {
                outcome.result.append(reinterpret_cast<char*>(buffer.data()), n);
            }
        }
        outcome.result.append(reinterpret_cast<char*>(buffer.data()), decryptor.Finish(buffer.data()));
        if (const auto fault = decryptor.Fault()) ThrowTextFault(*fault);
    } catch (const ETextCheckFailed& e) {
        outcome.error = e.what();
        if (!decryptor.Fault()) outcome.result.clear();  // void once Finish fails
    } catch (const Error& e) {
        outcome.error = e.what();
        outcome.result.clear();  // void once Finish fails
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t mode = data[0];
    const std::uint8_t seed = data[1];
    fuzz::KeyAndText input = fuzz::SplitKeyAndText(data + 2, size - 2);
    const std::string& key = input.key;
    std::string& text = input.text;

    if (mode % 2 == 0) {
        Cuts cuts(seed);
        FUZZ_CHECK(Encrypt(key, text, cuts) == fuzz::ReferenceEncrypt(text, key), "the same encrypted text");
        return 0;
    }

    // Decryption of the text as it stands, or (mode bit 1) of its bytes given
    // their Base64 form, so that headers and blocks are reached quickly.
    if (mode & 2) text = Base64Encode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    const Outcome whole = fuzz::ReferenceDecrypt(text, key);
    const std::uint64_t mostBytes = (mode & 4) ? Base64DecodedSizeBound(text.size()) : UINT64_MAX;

    Cuts cuts(seed);
    TextDecryptor decryptor(key, mostBytes);
    fuzz::AllocationWatch::Start();
    const Outcome pieces = Decrypt(decryptor, text, cuts);
    fuzz::AllocationWatch::Stop();
    FUZZ_CHECK(pieces == whole, "the same plain text or the same error");
    if (fuzz::AllocationWatch::Watching()) {
        FUZZ_CHECK(fuzz::AllocationWatch::Largest() <= 65536 + 2 * text.size(), "piece by piece, memory stays flat");
    }

    Cuts checkCuts(seed);
    TextDecryptor checker(key, mostBytes, TextDecryptor::Mode::Check);
    const Outcome checked = Decrypt(checker, text, checkCuts);
    FUZZ_CHECK(checked.result.empty(), "checking gives out nothing");
    FUZZ_CHECK(checked.error == whole.error, "checking fails exactly when decrypting fails");

    Cuts recoverCuts(seed);
    TextDecryptor recoverer(key, mostBytes, TextDecryptor::Mode::Recover);
    FUZZ_CHECK(Decrypt(recoverer, text, recoverCuts) == fuzz::ReferenceRecover(text, key),
               "recovering gives what the steps one by one give");
    return 0;
}
