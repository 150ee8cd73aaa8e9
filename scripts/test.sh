#!/usr/bin/env bash
# Installs what is missing, builds Velvarin and runs every test: once in the
# normal build (build/), once under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/), the core and velvarin-cli's once
# more built for ARM64 and run under qemu (build-arm64/) and built for
# Windows and run under wine (build-win64/), then each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage says how long it took, so that a slow CI run shows where.
stage_started=$SECONDS
stage_done() {
  echo "== $1: $((SECONDS - stage_started)) s"
  stage_started=$SECONDS
}

scripts/install-deps.sh
stage_done "dependencies"

jobs=$(nproc)
# lld links the many test programs four times as fast as the default linker.
fast_link=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
# The benchmarks are built (so that they keep compiling) but never run here.
# The window's Qt Test programs run once, in the sanitizer build below, where
# every check is on: built here too, they were a fifth of this build's time.
# The real program's runs under an X server and Wayland stay in both.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELVARIN_BUILD_BENCHMARKS=ON \
  -DVELVARIN_QT_TESTS=OFF "${fast_link[@]}" >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600
stage_done "normal build and tests"

# The same tests with the sanitizers, the code under test lightly optimised
# to keep them quick (the test programs' own code is not: tests/CMakeLists.txt),
# with the line tables their reports need; the benchmarks are left out, and
# the fuzz corpora, which the fuzzing stage replays under the same
# sanitizers. Any finding fails its test. Left out too: the gibibyte round trips, which only
# repeat at a larger size what the smaller round trips run under the
# sanitizers (the test that a text too long for the length header is refused
# stays: nothing smaller reaches that limit); and the runs beside the age
# program, whose time goes to scrypt in the age program and in libcrypto,
# neither of them instrumented, while velvarin-cli's own reading and writing
# of the format runs under the sanitizers in its other age tests.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DVELVARIN_SANITIZE=ON -DVELVARIN_BUILD_BENCHMARKS=OFF -DVELVARIN_FUZZ_REPLAY=OFF -DVELVARIN_QT_TESTS=ON \
  "${fast_link[@]}" >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 900 -E "OneGibibyte|AgeInterop"
stage_done "sanitizer build and tests"

# The ARM64 build: the core, velvarin-cli and their tests, cross-compiled and
# run under qemu-aarch64. Left out there: the tests labelled "heavy" (a
# gibibyte through the cipher, minutes when every instruction is emulated)
# and "native" (they watch the program as a process of this machine's kernel,
# or its stack, and the emulator stands between); the normal build runs them.
cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake >/dev/null
cmake --build build-arm64 -j "$jobs"
# The bitsliced path, which ARM64 processors without the crypto extensions
# take, is held to the reference by the core's tests of every path here.
ctest --test-dir build-arm64 -j "$jobs" --output-on-failure --timeout 900 -LE "heavy|native"
stage_done "ARM64 build and tests"

# The Windows build: the core, velvarin-cli and their tests, cross-compiled
# with mingw-w64 and run under wine, in a wine prefix inside build-win64 that
# the first configuration makes. Debian has no libcrypto for Windows: the
# toolchain file turns the age format off (VELVARIN_AGE). Wine runs the programs on this processor, so
# only the tests labelled "heavy" are left to the normal build: a gibibyte
# more costs minutes and memory and tells nothing new here.
cmake -S . -B build-win64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake >/dev/null
cmake --build build-win64 -j "$jobs"
# (cmake/wine-run.sh gives a program a second try only when wine failed to
# start it.)
ctest --test-dir build-win64 -j "$jobs" --output-on-failure --timeout 900 -LE heavy
stage_done "Windows build and tests"

# Each fuzz target over its seed corpus and for some seconds more (longer
# runs: fuzz/run.sh, README.md).
if command -v clang++ >/dev/null; then
  fuzz/run.sh all 10
  stage_done "fuzzing"
else
  echo "Sin clang++: no se ejecutan los objetivos de fuzzing."
fi
