#!/usr/bin/env bash
# Installs the Debian 12 packages Velvarin needs to build, test and run.
# Quick when nothing is missing: apt-get runs only for packages not installed.
set -euo pipefail

packages=(
  # build; libcrypto for the age format, zxcvbn for the strength of keys
  g++ cmake ninja-build pkg-config libssl-dev libzxcvbn-dev
  # window
  qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev fonts-dejavu-core
  # the window on Wayland, and the desktop's own save dialog through the XDG portal
  qt6-wayland qt6-xdgdesktopportal-platformtheme
  # the window's font (metric-compatible with Arial) and Qt's own texts in Spanish
  fonts-liberation2 qt6-translations-l10n
  # tests: unit, oracle, the age program to read and write with, window under a real X server
  libgtest-dev libgmock-dev zlib1g-dev openssl age xvfb xauth xdotool xclip imagemagick x11-utils x11-xserver-utils
  # tests: the window on a headless Wayland compositor, and what a screen reader reads (AT-SPI)
  weston libweston-10-dev at-spi2-core dbus python3-gi gir1.2-atspi-2.0
  # packaging: manual pages, the Debian package and its checks, validators of the desktop file
  # and AppStream data, llvm-rc for the Windows resources, the shell completion's helpers
  scdoc dpkg-dev lintian desktop-file-utils appstream llvm-14 bash-completion
  # benchmarks, fuzzing and sanitizers
  libbenchmark-dev clang libclang-rt-14-dev lld hyperfine time
  # the check that the cipher's time depends on neither key nor text (memcheck)
  valgrind
  # the ARM64 build (cmake/aarch64-linux-gnu.cmake), its tests run under qemu
  g++-aarch64-linux-gnu qemu-user
  # the Windows build (cmake/x86_64-w64-mingw32.cmake), its tests run under wine, and
  # GoogleTest's sources, built there for Windows
  g++-mingw-w64-x86-64-posix wine64 googletest
)
# Libraries of another architecture, from Debian's multiarch archive.
foreign_architectures=(arm64)
foreign_packages=(
  # the ARM64 build: libcrypto (the tests' oracle, the age format), zxcvbn
  # (the strength of keys), zlib and the test framework, and the C++ run-time
  # its programs load under qemu
  libssl-dev:arm64 libzxcvbn-dev:arm64 libgtest-dev:arm64 libstdc++6:arm64 zlib1g-dev:arm64
)

# What is installed, as "name:architecture", read once. A name without an
# architecture means this machine's own (or none, for "all" packages).
native=$(dpkg --print-architecture)
declare -A installed=()
while read -r name arch status; do
  [[ "$status" == "installed" ]] && installed["$name:$arch"]=1
done < <(dpkg-query -W -f='${Package} ${Architecture} ${db:Status-Status}\n' 2>/dev/null)

missing=()
for p in "${packages[@]}" "${foreign_packages[@]}"; do
  if [[ "$p" == *:* ]]; then
    [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
  else
    [[ -n "${installed[$p:$native]:-}${installed[$p:all]:-}" ]] || missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
for arch in "${foreign_architectures[@]}"; do
  dpkg --print-foreign-architectures | grep -qx "$arch" || "${as_root[@]}" dpkg --add-architecture "$arch"
done
echo "Instalando: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
