// DescifrarCadena on any text and key. It must end in a result or in one of
// the program's own errors, never in a crash or a leak; the result must be
// the deciphered blocks cut to the length header; and no allocation may be
// larger than the input justifies, whatever the header claims.
//
// Mode bit 0 takes the text as encrypted bytes and gives them their Base64
// form first (bit 1: with the line ends removed), so that the header and the
// blocks are explored without the fuzzer having to find Base64 first.
#include <algorithm>
#include <string>

#include "FuzzSupport.h"
#include "cipher/AES.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"

namespace {

using namespace velvarin;

std::string Encode(const std::string& bytes, bool joined) {
    std::string text = Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (joined) std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// The body deciphered block by block through the cipher's own block call,
// a last partial block filled up with zeros.
std::string DecipherBody(std::string body, const std::string& key) {
    body.resize((body.size() + 15) / 16 * 16, '\0');
    TKey256 buffer{};
    std::copy_n(key.begin(), std::min(key.size(), buffer.size()), buffer.begin());
    TRoundKeys roundKeys;
    ExpandKey(roundKeys, buffer);
    auto* bytes = reinterpret_cast<std::uint8_t*>(body.data());
    DecryptBlocks(bytes, bytes, body.size() / 16, roundKeys);
    return body;
}

std::int32_t LengthHeader(const std::string& bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
    return static_cast<std::int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto [key, text, mode] = fuzz::SplitKeyAndText(data, size);
    if (mode & 1) text = Encode(text, mode & 2);

    TStringStream decoded;
    Base64Decode(text, decoded);
    const std::string bytes = decoded.DataString();

    std::string result;
    bool failed = false;
    fuzz::AllocationWatch::Start();
    try {
        result = DescifrarCadena(text, key);
    } catch (const EReadError&) {
        FUZZ_CHECK(bytes.size() < 4, "a read error only for fewer than 4 bytes");
        failed = true;
    } catch (const Error&) {
        FUZZ_CHECK(bytes.size() >= 4, "fewer than 4 bytes give the read error");
        failed = true;
    }
    fuzz::AllocationWatch::Stop();
    if (fuzz::AllocationWatch::Watching()) {
        // Room for the text, its decoded bytes and the result, but nothing on
        // the header's account: a forged header claims up to 2 GiB.
        FUZZ_CHECK(fuzz::AllocationWatch::Largest() <= 2 * text.size() + 65536, "an allocation the input does not justify");
    }
    if (bytes.size() < 4) {
        FUZZ_CHECK(failed, "fewer than 4 bytes must fail");
        return 0;
    }

    const std::int32_t length = LengthHeader(bytes);
    const std::string deciphered = DecipherBody(bytes.substr(4), key);
    if (length <= 0) {
        FUZZ_CHECK(!failed && result.empty(), "a header of 0 or less gives the empty text");
    } else if (static_cast<std::size_t>(length) <= deciphered.size()) {
        FUZZ_CHECK(!failed && result == deciphered.substr(0, length), "the deciphered blocks cut to the header");
    } else {
        // A header past the blocks: an error, or at most the blocks at hand.
        FUZZ_CHECK(failed || result == deciphered, "nothing that was not deciphered");
    }
    return 0;
}
