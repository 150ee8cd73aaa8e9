// The Base64 codec on each path, beside a memcpy of the same number of bytes
// (the bytes encoded, or the bytes decoded), between buffers already touched.
//
// Our side writes into a buffer the caller keeps (Base64EncodeTo and
// Base64Decoder), as the memcpy does. Base64Encode, and the decoder into a
// buffer of its own, are measured as well: they must take fresh memory (a
// new string, one buffer for the whole text), and what that costs shows there.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include "BenchSupport.h"
#include "codec/Base64.h"
#include "codec/CodecPath.h"
#include "platform/LargeBuffers.h"

namespace velvarin::bench {

namespace {

const std::uint8_t* Bytes(std::size_t bytes) { return reinterpret_cast<const std::uint8_t*>(RandomText(bytes).data()); }

// The Base64 text of the random bytes of that size, made once.
const std::string& EncodedText(std::size_t bytes) {
    static std::map<std::size_t, std::string> texts;
    std::string& text = texts[bytes];
    if (text.empty()) text = Base64Encode(Bytes(bytes), bytes);
    return text;
}

// The whole text decoded into a buffer of its own, fresh for each text, then
// handed over in one copy to `out`, which keeps its memory from one run to
// the next; nothing is handed over for a rejected text.
void DecodeIntoOwnBuffer(std::string_view text, std::uint8_t* out) {
    const std::size_t room = Base64DecodedSizeBound(text.size()) + 3;
    const std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[room]);
    PrepareLargeBuffer(bytes.get(), room);
    Base64Decoder decoder(text);
    std::size_t size = 0;
    while (std::size_t n = decoder.Next(bytes.get() + size, room - size)) size += n;
    size += decoder.Finish(bytes.get() + size);
    if (decoder.Accepted()) std::memcpy(out, bytes.get(), size);
}

void RegisterSize(const Size& size) {
    const std::size_t bytes = size.bytes;
    const std::string anchor = std::string("Base64/memcpy/") + size.name;
    Register(anchor, bytes, [bytes](benchmark::State& state) {
        const std::uint8_t* in = Bytes(bytes);
        std::uint8_t* out = ScratchBuffer(bytes);
        for (auto _ : state) {
            std::memcpy(out, in, bytes);
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    });

    const std::size_t textSize = Base64EncodedSize(bytes);
    for (CodecPath path : SupportedCodecPaths()) {
        const std::string suffix = std::string("/") + CodecPathName(path) + "/" + size.name;
        const std::string encode = "Base64EncodeTo" + suffix, decode = "Base64Decoder" + suffix;
        Register(encode, bytes, [path, bytes, textSize](benchmark::State& state) {
            SetCodecPath(path);
            const std::uint8_t* in = Bytes(bytes);
            char* out = reinterpret_cast<char*>(ScratchBuffer(textSize, 1));
            for (auto _ : state) {
                Base64EncodeTo(in, bytes, out);
                benchmark::DoNotOptimize(out);
                benchmark::ClobberMemory();
            }
        });
        Register(decode, bytes, [path, bytes](benchmark::State& state) {
            SetCodecPath(path);
            const std::string& text = EncodedText(bytes);
            std::uint8_t* out = ScratchBuffer(bytes + 3, 2);
            for (auto _ : state) {
                Base64Decoder decoder(text);
                std::size_t n = 0;
                while (std::size_t got = decoder.Next(out + n, bytes + 3 - n)) n += got;
                n += decoder.Finish(out + n);
                if (!decoder.Accepted() || n != bytes) state.SkipWithError("decoding failed");
                benchmark::DoNotOptimize(out);
            }
        });
        AddRatio("Base64 encode " + std::string(size.name) + " (" + CodecPathName(path) + ") / memcpy", encode, anchor);
        AddRatio("Base64 decode " + std::string(size.name) + " (" + CodecPathName(path) + ") / memcpy", decode, anchor);
    }

    // The forms that hand over fresh memory, on the path the program starts on.
    const std::string encodeNew = std::string("Base64Encode/new string/") + size.name;
    const std::string decodeNew = std::string("Base64Decoder/own buffer/") + size.name;
    Register(encodeNew, bytes, [bytes](benchmark::State& state) {
        SetCodecPath(PreferredCodecPath());
        const std::uint8_t* data = Bytes(bytes);
        for (auto _ : state) benchmark::DoNotOptimize(Base64Encode(data, bytes));
    });
    Register(decodeNew, bytes, [bytes](benchmark::State& state) {
        SetCodecPath(PreferredCodecPath());
        std::uint8_t* out = ScratchBuffer(bytes, 2);
        const auto& text = EncodedText(bytes);
        for (auto _ : state) {
            DecodeIntoOwnBuffer(text, out);
            benchmark::DoNotOptimize(out);
        }
    });
    AddRatio("Base64Encode " + std::string(size.name) + " (new string) / memcpy", encodeNew, anchor);
    AddRatio("Base64Decoder " + std::string(size.name) + " (own buffer) / memcpy", decodeNew, anchor);
}

}  // namespace

void RegisterCodecBenchmarks() {
    for (const Size& size : kSizes) RegisterSize(size);
}

}  // namespace velvarin::bench
