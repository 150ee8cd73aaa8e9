// The secret holders: what they leave behind in memory they give up. This
// program replaces the global array allocation functions to look at every
// byte array as it is freed, so it is a program of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#ifdef _WIN32
#include <malloc.h>
#endif

#include "platform/Secret.h"

namespace {

// Plain globals: the hooks run inside the allocation functions.
struct Watched {
    const void* block;
    std::size_t size;
};
bool g_watching = false;
Watched g_blocks[256];
std::size_t g_blockCount = 0;
std::size_t g_freed = 0;
std::size_t g_freedHoldingBytes = 0;

bool AllZero(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        if (p[i] != 0) return false;
    return true;
}

void* Watch(void* block, std::size_t size) {
    if (block == nullptr) throw std::bad_alloc();
    if (g_watching && g_blockCount < std::size(g_blocks)) g_blocks[g_blockCount++] = {block, size};
    return block;
}

void Unwatch(void* block) {
    if (g_watching && block != nullptr) {
        for (std::size_t i = 0; i < g_blockCount; ++i) {
            if (g_blocks[i].block != block) continue;
            ++g_freed;
            if (!AllZero(block, g_blocks[i].size)) ++g_freedHoldingBytes;
            g_blocks[i] = g_blocks[--g_blockCount];
            break;
        }
    }
}

void* AlignedAllocation(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
#ifdef _WIN32
    return _aligned_malloc(size == 0 ? 1 : size, align);
#else
    return std::aligned_alloc(align, (size / align + 1) * align);  // a whole number of alignments, never 0
#endif
}

void FreeAligned(void* block) {
#ifdef _WIN32
    _aligned_free(block);
#else
    std::free(block);
#endif
}

}  // namespace

// Plain and aligned, as SecretBytes asks for its storage on a cache line.
void* operator new[](std::size_t size) { return Watch(std::malloc(size == 0 ? 1 : size), size); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Watch(AlignedAllocation(size, alignment), size);
}
void operator delete[](void* block) noexcept {
    Unwatch(block);
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept { operator delete[](block); }
void operator delete[](void* block, std::align_val_t) noexcept {
    Unwatch(block);
    FreeAligned(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t alignment) noexcept {
    operator delete[](block, alignment);
}

namespace velvarin {
namespace {

// Counts the byte arrays freed while it lives, and those of them that still
// held a byte other than zero.
class FreedArrays {
public:
    FreedArrays() {
        g_blockCount = g_freed = g_freedHoldingBytes = 0;
        g_watching = true;
    }
    ~FreedArrays() { g_watching = false; }
    std::size_t Freed() const { return g_freed; }
    std::size_t FreedHoldingBytes() const { return g_freedHoldingBytes; }
};

TEST(SecretBytes, EveryStorageItGivesUpIsWiped) {
    FreedArrays freed;
    {
        SecretBytes grown;
        for (int i = 0; i < 1000; ++i) grown.Append("secreto", 7);  // grows into new storage again and again
        grown.Resize(3);
        SecretBytes moved(std::move(grown));
        SecretBytes replaced(std::string_view("otro secreto"));
        replaced = std::move(moved);  // the storage it held goes
        SecretBytes reserved(std::string_view("clave"));
        reserved.Reserve(4096);
        SecretBytes zeros(100);
    }
    EXPECT_GE(freed.Freed(), 8u);
    EXPECT_EQ(freed.FreedHoldingBytes(), 0u);
}

TEST(SecretBytes, HoldsWhatItIsGivenAndHandsStorageOverOnAMove) {
    SecretBytes bytes(std::string_view("clave"));
    bytes.Append(" larga", 6);
    EXPECT_EQ(bytes.View(), "clave larga");
    bytes.Resize(13);
    EXPECT_EQ(bytes.View(), std::string_view("clave larga\0\0", 13));

    const char* storage = bytes.Data();
    SecretBytes moved(std::move(bytes));
    EXPECT_EQ(moved.Data(), storage);
    EXPECT_TRUE(bytes.Empty());
    EXPECT_EQ(bytes.Data(), nullptr);
    EXPECT_TRUE(moved == SecretBytes(std::string_view("clave larga\0\0", 13)));
}

TEST(SecretBytes, ShrinkingWipesWhatIsCutOff) {
    SecretBytes bytes(std::string_view("clave secreta"));
    const char* storage = bytes.Data();
    bytes.Resize(5);
    EXPECT_EQ(bytes.View(), "clave");
    EXPECT_TRUE(AllZero(storage + 5, 8));
    bytes.Clear();
    EXPECT_TRUE(bytes.Empty());
    EXPECT_TRUE(AllZero(storage, 5));
}

TEST(SecretBytes, TakingAStringWipesItThere) {
    std::string text(100, 's');  // long enough to live on the heap
    const char* where = text.data();
    const SecretBytes bytes(std::move(text));
    EXPECT_EQ(bytes.View(), std::string(100, 's'));
    EXPECT_TRUE(AllZero(where, 100));
}

// A destroyed holder's storage, looked at once it is gone: stores just before
// the end of an object's life are what an optimiser may drop.
template <typename T, std::size_t N>
void ExpectWipedWhenGone() {
    alignas(SecretArray<T, N>) unsigned char storage[sizeof(SecretArray<T, N>)];
    auto* array = new (storage) SecretArray<T, N>;
    for (std::size_t i = 0; i < N; ++i) (*array)[i] = static_cast<T>(0xA5A5A5A5u + i);
    array->~SecretArray();
    __asm__ __volatile__("" : : "r"(storage) : "memory");
    EXPECT_TRUE(AllZero(storage, sizeof storage)) << sizeof(T) << " x " << N;
}

TEST(SecretArray, IsWipedWhenItGoes) {
    ExpectWipedWhenGone<std::uint8_t, 32>();
    ExpectWipedWhenGone<std::uint32_t, 60>();
    ExpectWipedWhenGone<char, 256>();
}

TEST(Wipe, ZeroesExactlyTheBytesItIsGiven) {
    char bytes[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
    Wipe(bytes + 2, 4);
    EXPECT_EQ(std::string(bytes, 8), std::string("ab\0\0\0\0gh", 8));
    Wipe(nullptr, 0);
}

}  // namespace
}  // namespace velvarin
