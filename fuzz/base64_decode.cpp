// The decoder on any whole text: an accepted text is the encoder's text of the
// bytes it gave, but for its white space, and a fault is found in exactly the
// texts it refuses. And any bytes come back from their encoder text, whole or
// with its line ends removed.
#include <optional>
#include <string>

#include "EncryptedTextParts.h"
#include "FuzzSupport.h"
#include "codec/Base64.h"
#include "codec/Base64Fault.h"

namespace {

std::string WithoutWhiteSpace(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

std::string Encode(const std::string& bytes) {
    return velvarin::Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    const std::optional<std::string> decoded = velvarin::test::Decode(input);
    const std::optional<velvarin::Base64Fault> fault = velvarin::FindBase64Fault(input);
    FUZZ_CHECK(fault.has_value() == !decoded, "a fault is found in exactly the texts the decoder refuses");
    if (fault) FUZZ_CHECK(fault->offset < size && input.compare(fault->offset, fault->character.size(), fault->character) == 0,
                          "the fault's character is where it is said to be");
    if (decoded) {
        FUZZ_CHECK(decoded->size() <= size / 4 * 3, "no more bytes than the characters carry");
        FUZZ_CHECK(WithoutWhiteSpace(Encode(*decoded)) == WithoutWhiteSpace(input),
                   "an accepted text is the encoder's text of its bytes");
    }

    const std::string text = Encode(input);
    FUZZ_CHECK(text.size() == velvarin::Base64EncodedSize(size), "the encoder's size");
    std::string joined;
    for (char c : text)
        if (c != '\r' && c != '\n') joined += c;
    for (const std::string& form : {text, joined}) {
        FUZZ_CHECK(velvarin::test::Decode(form) == input, "the encoder's text decodes to its bytes");
    }
    return 0;
}
