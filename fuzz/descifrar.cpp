// DescifrarCadena and RecoverPlainText on any text and key. They must give
// the result or the error of the operation spelled out step by step
// (Reference.h), never crash or leak, and DescifrarCadena must make no
// allocation larger than the input justifies, whatever the length header
// claims.
//
// Mode bit 0 takes the text as encrypted bytes and gives them their Base64
// form first (bit 1: with the line ends removed), so that the header and the
// blocks are explored without the fuzzer having to find Base64 first.
#include <string>

#include "FuzzSupport.h"
#include "Reference.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"
#include "error/Error.h"

using namespace velvarin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::KeyAndText input = fuzz::SplitKeyAndText(data, size);
    const std::string& key = input.key;
    std::string& text = input.text;
    if (input.mode & 1) {
        text = Base64Encode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        if (input.mode & 2) std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    }

    fuzz::AllocationWatch::Start();
    const fuzz::Outcome outcome = fuzz::Run([&] { return DescifrarCadena(text, key); });
    fuzz::AllocationWatch::Stop();
    if (fuzz::AllocationWatch::Watching()) {
        // Room for the text, its decoded bytes and the result, but nothing on
        // the header's account: a forged header claims up to 2 GiB.
        FUZZ_CHECK(fuzz::AllocationWatch::Largest() <= 2 * text.size() + 65536, "an allocation the input does not justify");
    }
    FUZZ_CHECK(outcome == fuzz::ReferenceDecrypt(text, key), "the result or the error of the steps one by one");

    // Recovering: what deciphers, and the check that failed.
    fuzz::Outcome recovered;
    try {
        const std::optional<TextFault> fault = RecoverPlainText(text, key, recovered.result);
        if (fault) {
            try {
                ThrowTextFault(*fault);
            } catch (const Error& e) {
                recovered.error = e.what();
            }
        }
    } catch (const Error& e) {
        recovered.error = e.what();
    }
    FUZZ_CHECK(recovered == fuzz::ReferenceRecover(text, key), "recovering gives what the steps one by one give");
    return 0;
}
