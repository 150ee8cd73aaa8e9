// Key material on the stack: the keyed ciphers and the text operations keep
// the key buffer and the schedules (the words, or the AES instructions' round
// keys) on the stack while they work; once a call returns, on success or on
// failure, none of it may be left in the stack memory it used.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildFlavour.h"
#include "ReferenceCipher.h"
#include "TestSupport.h"
#include "cipher/AES.h"
#include "cipher/CipherKernels.h"
#include "cipher/CipherPath.h"
#include "envelope/Envelope.h"
#include "error/Error.h"
#include "platform/Secret.h"

namespace velvarin {
namespace {

constexpr std::size_t kScannedStack = 64 * 1024;

// Whether the stack below the caller holds `pattern`: the area is the frame
// of this function, over what the functions called just before left there.
[[gnu::noinline]] bool StackBelowHolds(const std::uint8_t* pattern, std::size_t size) {
    std::uint8_t area[kScannedStack];
    // Tells the compiler the area may hold anything: it is read as it is.
    __asm__ __volatile__("" : : "r"(area) : "memory");
    const std::string_view stack(reinterpret_cast<const char*>(area), sizeof area);
    return stack.find(std::string_view(reinterpret_cast<const char*>(pattern), size)) != std::string_view::npos;
}

// Leaves `pattern` in a frame of its own and returns without wiping it.
[[gnu::noinline]] void LeaveOnTheStack(const std::uint8_t* pattern, std::size_t size) {
    std::uint8_t copy[256];
    std::memcpy(copy, pattern, size);
    __asm__ __volatile__("" : : "r"(copy) : "memory");
}

// Clears the stack below the caller, so that a later scan sees only what
// comes after.
[[gnu::noinline]] void ScrubStackBelow() {
    std::uint8_t area[kScannedStack];
    Wipe(area, sizeof area);
}

// Pieces of a key's material as it may stand in memory: bytes of the key
// buffer, two inner round keys as words, and in each direction's form for the
// instructions.
struct KeyMaterial {
    TKey256 buffer;
    TRoundKeys w;
    detail::TAesRoundKeys encryption{}, decryption{};

    explicit KeyMaterial(const TKey256& key) : buffer(key) {
        ExpandKey(w, key);
        detail::HardwareEncryptionKeys(w, encryption);
#if VELVARIN_X86_KERNELS
        if (!test::HardwareCipherPaths().empty()) detail::AesNiDecryptionKeys(encryption, decryption);
#endif
    }
    ~KeyMaterial() {
        Wipe(buffer.data(), sizeof buffer);
        Wipe(w.data(), sizeof w);
        Wipe(&encryption, sizeof encryption);
        Wipe(&decryption, sizeof decryption);
    }

    // 16-byte patterns to look for.
    std::vector<const std::uint8_t*> Patterns() const {
        std::vector<const std::uint8_t*> patterns = {buffer.data() + 8,
                                                     reinterpret_cast<const std::uint8_t*>(w.data() + 20),
                                                     reinterpret_cast<const std::uint8_t*>(w.data() + 36),
                                                     encryption.round[5], encryption.round[9]};
        if (!test::HardwareCipherPaths().empty()) patterns.insert(patterns.end(), {decryption.round[5], decryption.round[9]});
        return patterns;
    }
};

// Runs `call` on a scrubbed stack and fails for every pattern of `key` it
// leaves below.
void ExpectNoResidue(const KeyMaterial& key, const std::function<void()>& call, const std::string& what) {
    ScrubStackBelow();
    call();
    for (const std::uint8_t* pattern : key.Patterns()) EXPECT_FALSE(StackBelowHolds(pattern, 16)) << what;
}

TKey256 DistinctKey() {
    TKey256 key;
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0xA0 + i);
    return key;
}

[[gnu::noinline]] void RunCipher(bool encrypt, const TKey256& key, CipherPath path) {
    std::uint8_t blocks[16 * 40] = {};
    const KeyedCipher cipher(key, path);
    (encrypt ? EncryptBlocks : DecryptBlocks)(blocks, blocks, 40, cipher);
}

TEST(KeyResidue, NoKeyMaterialLeftOnTheStackByAnyPath) {
    if (velvarin::test::kBuiltWithAddressSanitizer) GTEST_SKIP() << "the sanitizer keeps stack frames elsewhere";
    const KeyMaterial key(DistinctKey());

    // The scan sees what a call leaves behind.
    LeaveOnTheStack(key.encryption.round[5], 16);
    ASSERT_TRUE(StackBelowHolds(key.encryption.round[5], 16)) << "the scan cannot see the stack";

    for (CipherPath path : SupportedCipherPaths()) {
        for (const bool encrypt : {true, false}) {
            ExpectNoResidue(key, [&] { RunCipher(encrypt, key.buffer, path); },
                            std::string(CipherPathName(path)) + (encrypt ? " enciphering" : " deciphering"));
        }
    }
}

// The text operations, with a key text of exactly the key buffer's bytes, on
// their ways to success and to failure.
TEST(KeyResidue, NoKeyMaterialLeftOnTheStackByTheTextOperations) {
    if (velvarin::test::kBuiltWithAddressSanitizer) GTEST_SKIP() << "the sanitizer keeps stack frames elsewhere";
    const KeyMaterial key(DistinctKey());
    const std::string keyText(key.buffer.begin(), key.buffer.end());
    for (CipherPath path : SupportedCipherPaths()) {
        const test::ScopedCipherPath scoped(path);
        const std::string encrypted = CifrarCadena("un texto", keyText);
        std::string result;
        const std::pair<const char*, std::function<void()>> calls[] = {
            {"encrypting", [&] { CifrarCadena(std::string(70000, 't'), keyText, result); }},
            {"decrypting", [&] { DescifrarCadena(encrypted, keyText, result); }},
            {"decrypting a damaged text", [&] { EXPECT_THROW(DescifrarCadena(test::Text(test::Header(99)), keyText), EDamagedText); }},
            {"decrypting a text that is not Base64", [&] { EXPECT_THROW(DescifrarCadena(encrypted + "*", keyText, result), EReadError); }},
        };
        for (const auto& [what, call] : calls) ExpectNoResidue(key, call, std::string(CipherPathName(path)) + " " + what);
    }
}

}  // namespace
}  // namespace velvarin
