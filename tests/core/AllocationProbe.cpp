#include "AllocationProbe.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define VELVARIN_PROBE_THROUGH_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELVARIN_PROBE_THROUGH_SANITIZER 1
#endif
#endif

namespace {

// Plain globals: the hooks run inside the allocator and must not allocate.
bool g_watching = false;
std::size_t g_largest = 0;

void Note(std::size_t size) {
    if (g_watching && size > g_largest) g_largest = size;
}

}  // namespace

#if defined(VELVARIN_PROBE_THROUGH_SANITIZER)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*));

namespace {

void OnMalloc(const volatile void*, std::size_t size) { Note(size); }
void OnFree(const volatile void*) {}

void Install() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    (void)installed;
}

}  // namespace

#elif defined(_WIN32)

#include <new>

// Windows's C library cannot be taken over from here: the probe watches
// operator new instead, which every container of the core allocates through.
void* operator new(std::size_t size) {
    Note(size);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
void Install() {}
}  // namespace

#else

#include <malloc.h>

// The C library's own entry points, behind the public names that this
// program takes over; memory from either is freed by the same free().
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* p, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;

void* malloc(std::size_t size) noexcept {
    Note(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    std::size_t total;
    Note(__builtin_mul_overflow(count, size, &total) ? SIZE_MAX : total);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    Note(size);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Note(size);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Note(size);
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    Note(size);
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {
void Install() {}
}  // namespace

#endif

namespace velvarin::test {

LargestAllocation::LargestAllocation() {
    Install();
    g_largest = 0;
    g_watching = true;
}

LargestAllocation::~LargestAllocation() { g_watching = false; }

std::size_t LargestAllocation::Bytes() const { return g_largest; }

}  // namespace velvarin::test
