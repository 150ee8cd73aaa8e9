# Cross build for 64-bit Windows with Debian's mingw-w64 (the -posix
# compilers, whose C++ run-time has std::thread), the programs run here under
# wine (scripts/install-deps.sh installs both):
#
#   cmake -S . -B build-win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
#
# Only the core, velvarin-cli and their tests build this way: no Qt for
# Windows here, so the window is left out, and no libcrypto for Windows, so
# the age format (VELVARIN_AGE) and the tests that take OpenSSL as their
# oracle are too. A mingw-w64 tree that has OpenSSL 3 may turn age on with
# -DVELVARIN_AGE=ON.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Headers and libraries from the mingw-w64 tree only, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++, GCC and thread run-times linked in, so that each .exe runs on its
# own, with no DLL of the compiler's copied beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests, test discovery and try_run go through wine (Debian's wine64 package
# keeps its loader out of PATH), in a wine prefix of the build's own, by way
# of wine-run.sh: no debugging chatter, no offer to install wine's .NET and
# HTML engines (these programs use neither), and a second try only when wine
# failed to start the program.
find_program(VELVARIN_WINE NAMES wine64 wine PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh" "${VELVARIN_WINE}"
    "${CMAKE_BINARY_DIR}/wineprefix")

set(VELVARIN_BUILD_GUI OFF CACHE BOOL "Build the Qt window program")
set(VELVARIN_AGE OFF CACHE BOOL "Build the age format (needs OpenSSL 3's libcrypto)")
set(VELVARIN_MANUAL_PAGES OFF CACHE BOOL "Build and install the manual pages (needs scdoc)")

# The wine prefix made once, at the first configuration, rather than by
# whichever test program runs first (try_compile's own projects run nothing).
get_property(_velvarin_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT _velvarin_in_try_compile AND NOT EXISTS "${CMAKE_BINARY_DIR}/wineprefix/system.reg")
  message(STATUS "Preparando el prefijo de wine en ${CMAKE_BINARY_DIR}/wineprefix")
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init OUTPUT_QUIET ERROR_QUIET)
endif()
