// What kind of build the tests run in, where a test must allow for it.
#pragma once

namespace velvarin::test {

// The sanitizer moves stack frames elsewhere, reserves terabytes of address
// space and holds freed memory in quarantine: tests of stack contents, address
// limits and peak memory allow for it.
inline constexpr bool kBuiltWithAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

}  // namespace velvarin::test
