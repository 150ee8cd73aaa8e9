// Base64Decode on any text: an accepted text is the encoder's text of the
// bytes it gave, but for its white space; the decoder writes once or not at
// all, and a fault is found in exactly the texts it refuses. And any bytes
// come back from their encoder text, whole or with its line ends removed.
#include <string>

#include "FuzzSupport.h"
#include "codec/Base64.h"
#include "codec/Base64Fault.h"

namespace {

using velvarin::ByteSink;

// Counts the writes and keeps the bytes of the last one.
class RecordingSink : public ByteSink {
public:
    void WriteExact(const void* data, std::size_t count) override {
        ++writes;
        bytes.assign(static_cast<const char*>(data), count);
    }
    int writes = 0;
    std::string bytes;
};

std::string WithoutWhiteSpace(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    return out;
}

std::string Encode(const std::string& bytes) {
    return velvarin::Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string Decode(std::string_view text, int& writes) {
    RecordingSink sink;
    velvarin::Base64Decode(text, sink);
    writes = sink.writes;
    return sink.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    int writes = 0;
    const std::string decoded = Decode(input, writes);
    FUZZ_CHECK(writes <= 1, "the decoder writes with one exact write");
    const std::optional<velvarin::Base64Fault> fault = velvarin::FindBase64Fault(input);
    FUZZ_CHECK(fault.has_value() == (writes == 0), "a fault is found in exactly the texts the decoder refuses");
    if (fault) FUZZ_CHECK(fault->offset < size && input.compare(fault->offset, fault->character.size(), fault->character) == 0,
                          "the fault's character is where it is said to be");
    if (writes == 1) {
        FUZZ_CHECK(decoded.size() <= size / 4 * 3, "no more bytes than the characters carry");
        FUZZ_CHECK(WithoutWhiteSpace(Encode(decoded)) == WithoutWhiteSpace(input),
                   "an accepted text is the encoder's text of its bytes");
    }

    const std::string text = Encode(input);
    FUZZ_CHECK(text.size() == velvarin::Base64EncodedSize(size), "the encoder's size");
    std::string joined;
    for (char c : text)
        if (c != '\r' && c != '\n') joined += c;
    for (const std::string& form : {text, joined}) {
        FUZZ_CHECK(Decode(form, writes) == input && (size == 0 || writes == 1),
                   "the encoder's text decodes to its bytes");
    }
    return 0;
}
