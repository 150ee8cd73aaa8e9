// CifrarCadena then DescifrarCadena on any text and key: the encrypted text
// is that of the operation spelled out step by step (Reference.h), the text
// comes back byte for byte, and only the key's first 32 bytes count.
//
// The mode picks the form that is decrypted (as written, with its line ends
// removed, without its final CR LF), so that each run deciphers once.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "Reference.h"
#include "envelope/Envelope.h"
#include "error/Error.h"

using namespace velvarin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [key, text, mode] = fuzz::SplitKeyAndText(data, size);

    const std::string encrypted = CifrarCadena(text, key);
    FUZZ_CHECK(encrypted == fuzz::ReferenceEncrypt(text, key), "the encrypted text of the steps one by one");

    std::string form = encrypted;
    if (mode == 1) std::erase_if(form, [](char c) { return c == '\r' || c == '\n'; });
    if (mode == 2) form.resize(form.size() - 2);
    FUZZ_CHECK(DescifrarCadena(form, key) == text, "the text comes back");

    if (mode == 3) {
        // A longer key gives the same text past 32 bytes; a shorter one is
        // the same key filled up with zero bytes.
        const std::string same = key.size() >= 32 ? key + "x" : key + std::string(32 - key.size(), '\0');
        FUZZ_CHECK(CifrarCadena(text, same) == encrypted, "only the first 32 key bytes count, zeros after a short key");
        if (key.size() < 32) {
            // A wrong key is caught by the zero fill, or (whole blocks, or
            // a fill that happens to decipher to zeros) keeps the length.
            const std::string wrongKey = key + '\x01';
            const fuzz::Outcome wrong = fuzz::Run([&] { return DescifrarCadena(encrypted, wrongKey); });
            FUZZ_CHECK(wrong.error == EWrongKey(TextFault{}).what() || (wrong.error.empty() && wrong.result.size() == text.size()),
                       "a wrong key is refused or keeps the length");
        }
    }
    return 0;
}
