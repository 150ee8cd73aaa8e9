#include "Reference.h"

#include <algorithm>

#include "cipher/AES.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"
#include "error/Error.h"

namespace velvarin::fuzz {

TRoundKeys RoundKeysOf(std::string_view key) {
    TKey256 buffer{};
    std::copy_n(key.begin(), std::min(key.size(), buffer.size()), buffer.begin());
    TRoundKeys w;
    ExpandKey(w, buffer);
    return w;
}

namespace {

// Whole blocks, a last partial one filled up with zero bytes.
std::string Blocks(std::string_view bytes, std::string_view key, bool encrypt) {
    std::string blocks(bytes);
    blocks.resize((blocks.size() + 15) / 16 * 16, '\0');
    auto* b = reinterpret_cast<std::uint8_t*>(blocks.data());
    (encrypt ? EncryptBlocks : DecryptBlocks)(b, b, blocks.size() / 16, KeyedCipher(RoundKeysOf(key)));
    return blocks;
}

}  // namespace

std::string ReferenceEncrypt(std::string_view text, std::string_view key) {
    const auto length = static_cast<std::uint32_t>(text.size());
    std::string bytes = {char(length), char(length >> 8), char(length >> 16), char(length >> 24)};
    bytes += Blocks(text, key, true);
    return Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

Outcome ReferenceDecrypt(std::string_view text, std::string_view key) {
    TStringStream decoded;
    Base64Decode(text, decoded);
    const std::string& bytes = decoded.DataString();
    if (bytes.size() < 4) return {"", EReadError().what()};
    std::uint32_t header = 0;
    for (int i = 0; i < 4; ++i) header |= std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
    const auto length = static_cast<std::int32_t>(header);
    const std::string deciphered = Blocks(std::string_view(bytes).substr(4), key, false);
    if (length <= 0) return {};
    if (static_cast<std::size_t>(length) > deciphered.size()) {
        return {"", EDamagedText(length, static_cast<std::int64_t>(deciphered.size())).what()};
    }
    return {deciphered.substr(0, static_cast<std::size_t>(length)), ""};
}

}  // namespace velvarin::fuzz
