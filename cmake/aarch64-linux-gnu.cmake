# Cross build for ARM64 Linux with Debian's g++-aarch64-linux-gnu. The
# libraries of the arm64 architecture come from Debian's multiarch archive
# (libssl-dev:arm64, libgtest-dev:arm64; scripts/install-deps.sh), and the
# programs run here under qemu-aarch64 from qemu-user:
#
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#
# Only the core, velvarin-cli and their tests build this way (no Qt for arm64
# here), so the window is left out.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries and packages from /usr/lib/aarch64-linux-gnu, never the host's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")

# Tests, test discovery and try_run go through the emulator. The programs
# load the arm64 C and C++ run-times of the multiarch archive (libc6:arm64,
# libstdc++6:arm64), one consistent set, from where the host keeps them.
find_program(VELVARIN_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VELVARIN_QEMU_AARCH64}")

set(VELVARIN_BUILD_GUI OFF CACHE BOOL "Build the Qt window program")
