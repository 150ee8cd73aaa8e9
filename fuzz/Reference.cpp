/*
 * Rebuilds the text operations from single steps for the fuzz targets to compare against.
 * ReferenceEncrypt writes the length as four little-endian bytes, enciphers a block at a time
 * through ReferenceBlocks, then Base64-encodes. Decipher undoes these steps and records the first
 * check that fails. ReferenceDecrypt and ReferenceRecover read that shared Steps result
 * differently: decrypting refuses on any failed check, while recovering keeps the deciphered bytes
 * beside the message.
 */
#include "Reference.h"

#include <algorithm>

#include "EncryptedTextParts.h"
#include "ReferenceCipher.h"
#include "cipher/AES.h"
#include "codec/Base64.h"
#include "envelope/Envelope.h"
#include "error/Error.h"

namespace velvarin::fuzz {

TKey256 KeyBufferOf(std::string_view key) {
    TKey256 buffer{};
    // A shorter key leaves zero bytes behind it; a longer one is cut at the buffer's size.
    std::copy_n(key.begin(), std::min(key.size(), buffer.size()), buffer.begin());
    return buffer;
}

TRoundKeys RoundKeysOf(std::string_view key) {
    TRoundKeys w;
    ExpandKey(w, KeyBufferOf(key));
    return w;
}

std::string ReferenceBlocks(std::string_view bytes, std::string_view key, bool encrypt) {
    const TRoundKeys w = RoundKeysOf(key);
    std::string blocks(bytes);
    // Rounds up to whole 16-byte blocks: 20 bytes become 32, and 0 stays 0.
    blocks.resize((blocks.size() + 15) / 16 * 16, '\0');
    for (std::size_t at = 0; at < blocks.size(); at += 16) {
        TBlock128 block;
        std::copy_n(blocks.begin() + static_cast<std::ptrdiff_t>(at), 16, block.begin());
        (encrypt ? EncryptBlock : DecryptBlock)(block, w);
        std::copy(block.begin(), block.end(), blocks.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return blocks;
}

std::string ReferenceEncrypt(std::string_view text, std::string_view key) {
    const auto length = static_cast<std::uint32_t>(text.size());
    // Little-endian: a length of 300 (0x12C) gives the bytes 2C 01 00 00.
    std::string bytes = {char(length), char(length >> 8), char(length >> 16), char(length >> 24)};
    bytes += ReferenceBlocks(text, key, true);
    return Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

namespace {

struct Steps {
    std::string error;        // not Base64, or too short: nothing to decipher
    std::int32_t length = 0;  // the header
    std::uint64_t body = 0;   // bytes behind it
    std::string deciphered;   // every block, a partial last one filled up with zeros
    std::string failedCheck;  // the message of the check that failed, if any
    bool fits = false;        // the length fits the blocks
};

Steps Decipher(std::string_view text, std::string_view key) {
    Steps steps;
    const std::string bytes = test::BytesOf(text);
    // Fewer than four bytes cannot hold the length header.
    if (bytes.size() < 4) {
        steps.error = EReadError().what();
        return steps;
    }
    std::uint32_t header = 0;
    for (int i = 0; i < 4; ++i) header |= std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << (8 * i);
    // A header of 2^31 or more reads as a negative length.
    steps.length = static_cast<std::int32_t>(header);
    steps.body = bytes.size() - 4;
    steps.deciphered = ReferenceBlocks(std::string_view(bytes).substr(4), key, false);

    const auto length = static_cast<std::int64_t>(steps.length);
    const auto blocks = static_cast<std::int64_t>(steps.deciphered.size());
    using Kind = TextFault::Kind;
    std::optional<TextFault> fault;
    // The checks are ordered and only the first fault counts. A negative length passes only when
    // there are no blocks. A length of 20 over 48 deciphered bytes leaves 28 spare, at least a
    // whole block, so it is short of the body; over 32 bytes it fits.
    if (length < 0 && blocks > 0) {
        fault = TextFault{Kind::NegativeLength, length, steps.body};
    } else if (length > blocks) {
        fault = TextFault{Kind::LengthPastBody, length, steps.body};
    } else if (length >= 0 && blocks - length >= 16) {
        fault = TextFault{Kind::LengthShortOfBody, length, steps.body};
    }
    // Set before the partial-block and fill checks, so recovering still cuts to the length when
    // only those later checks fail.
    steps.fits = !fault;
    if (!fault && steps.body % 16 != 0) fault = TextFault{Kind::PartialBlock, length, steps.body};
    // The bytes after the text, to the end of its block, must all be zero.
    if (!fault && length > 0 && steps.deciphered.find_first_not_of('\0', length) != std::string::npos) {
        fault = TextFault{Kind::NonZeroFill, length, steps.body};
    }
    if (fault) {
        // Taking the message from the thrown error gives the same wording the text operations
        // report.
        try {
            ThrowTextFault(*fault);
        } catch (const Error& e) {
            steps.failedCheck = e.what();
        }
    }
    return steps;
}

}  // namespace

Outcome ReferenceDecrypt(std::string_view text, std::string_view key) {
    const Steps steps = Decipher(text, key);
    if (!steps.error.empty()) return {"", steps.error};
    if (!steps.failedCheck.empty()) return {"", steps.failedCheck};
    // A negative length is accepted only with no blocks, and then gives an empty result.
    return {steps.deciphered.substr(0, std::max(steps.length, 0)), ""};
}

Outcome ReferenceRecover(std::string_view text, std::string_view key) {
    const Steps steps = Decipher(text, key);
    if (!steps.error.empty()) return {"", steps.error};
    // When the length does not fit, every deciphered byte is kept, zero fill included.
    const std::size_t keep = steps.fits ? std::max(steps.length, 0) : steps.deciphered.size();
    return {steps.deciphered.substr(0, keep), steps.failedCheck};
}

}  // namespace velvarin::fuzz
