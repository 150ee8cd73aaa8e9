#include "FuzzSupport.h"

// Offered by the AddressSanitizer runtime (clang's and GCC's alike); absent
// from a build without it, hence weak.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, std::size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));

namespace velvarin::fuzz {

namespace {

bool g_active = false;
std::size_t g_largest = 0;

void OnMalloc(const volatile void*, std::size_t size) {
    if (g_active && size > g_largest) g_largest = size;
}

void OnFree(const volatile void*) {}

}  // namespace

bool AllocationWatch::Watching() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

void AllocationWatch::Start() {
    g_largest = 0;
    g_active = Watching();
}

std::size_t AllocationWatch::Largest() { return g_largest; }

void AllocationWatch::Stop() { g_active = false; }

}  // namespace velvarin::fuzz
