// Watches the largest single allocation made while a probe is alive, so that
// a test can tell storage reserved on a forged length's account from storage
// the input justifies.
//
// Under AddressSanitizer it uses the sanitizer's allocation hooks; on
// Windows it replaces operator new; otherwise this test program routes malloc
// and its kin through a counting shim in front of the C library's allocator.
#pragma once

#include <cstddef>

namespace velvarin::test {

class LargestAllocation {
public:
    LargestAllocation();
    ~LargestAllocation();
    LargestAllocation(const LargestAllocation&) = delete;
    LargestAllocation& operator=(const LargestAllocation&) = delete;

    // The largest single request so far, in bytes.
    std::size_t Bytes() const;
};

}  // namespace velvarin::test
