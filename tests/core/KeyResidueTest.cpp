// The cipher paths that turn the round keys into the AES instructions' form
// keep those copies on the stack while they work; once a call returns, no
// copy may be left in the stack memory it used.
#include <gtest/gtest.h>

#include <cstring>

#include "cipher/AES.h"
#include "cipher/CipherKernels.h"
#include "cipher/CipherPath.h"
#include "platform/Secret.h"
#include "TestSupport.h"

namespace velvarin {
namespace {

constexpr std::size_t kScannedStack = 64 * 1024;

// Whether the stack below the caller holds `pattern`: the area is the frame
// of this function, over what the functions called just before left there.
[[gnu::noinline]] bool StackBelowHolds(const std::uint8_t* pattern, std::size_t size) {
    std::uint8_t area[kScannedStack];
    // Tells the compiler the area may hold anything: it is read as it is.
    __asm__ __volatile__("" : : "r"(area) : "memory");
    return memmem(area, sizeof area, pattern, size) != nullptr;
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

[[gnu::noinline]] void RunCipher(bool encrypt, const TRoundKeys& w) {
    std::uint8_t blocks[16 * 40] = {};
    (encrypt ? EncryptBlocks : DecryptBlocks)(blocks, blocks, 40, w);
}

bool BuiltWithAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
}

TEST(KeyResidue, NoRoundKeysLeftOnTheStackByAnyPath) {
    if (BuiltWithAddressSanitizer()) GTEST_SKIP() << "the sanitizer keeps stack frames elsewhere";
    TKey256 key;
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0xA0 + i);
    TRoundKeys w;
    ExpandKey(w, key);
    detail::TAesRoundKeys encryption;
    detail::HardwareEncryptionKeys(w, encryption);
#if VELVARIN_X86_KERNELS
    detail::TAesRoundKeys decryption;
    detail::AesNiDecryptionKeys(encryption, decryption);
#endif
    // Two inner round keys, in each direction's form.
    std::vector<const std::uint8_t*> patterns = {encryption.round[5], encryption.round[9]};
#if VELVARIN_X86_KERNELS
    patterns.insert(patterns.end(), {decryption.round[5], decryption.round[9]});
#endif

    // The scan sees what a call leaves behind.
    LeaveOnTheStack(encryption.round[5], 16);
    ASSERT_TRUE(StackBelowHolds(encryption.round[5], 16)) << "the scan cannot see the stack";

    // The paths that put round keys into the instructions' form; the
    // portable one reads the schedule where it is.
    for (CipherPath path : test::HardwareCipherPaths()) {
        SCOPED_TRACE(CipherPathName(path));
        const test::ScopedCipherPath scoped(path);
        for (const bool encrypt : {true, false}) {
            ScrubStackBelow();
            RunCipher(encrypt, w);
            for (const std::uint8_t* pattern : patterns) {
                EXPECT_FALSE(StackBelowHolds(pattern, 16)) << (encrypt ? "enciphering" : "deciphering");
            }
        }
    }
    Wipe(&encryption, sizeof encryption);
#if VELVARIN_X86_KERNELS
    Wipe(&decryption, sizeof decryption);
#endif
}

}  // namespace
}  // namespace velvarin
