#!/usr/bin/env bash
# Installs the Debian 12 packages Velvarin needs to build, test and run.
# Quick when nothing is missing: apt-get runs only for packages not installed.
set -euo pipefail

packages=(
  # build; libcrypto for the age format
  g++ cmake ninja-build pkg-config libssl-dev
  # window
  qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev fonts-dejavu-core
  # the window on Wayland, and the desktop's own save dialog through the XDG portal
  qt6-wayland qt6-xdgdesktopportal-platformtheme
  # the window's font (metric-compatible with Arial) and Qt's own texts in Spanish
  fonts-liberation2 qt6-translations-l10n
  # tests: unit, oracle, the age program to read and write with, window under a real X server
  libgtest-dev libgmock-dev zlib1g-dev openssl age xvfb xauth xdotool xclip imagemagick x11-utils
  # tests: the window on a headless Wayland compositor, and what a screen reader reads (AT-SPI)
  weston libweston-10-dev at-spi2-core dbus python3-gi gir1.2-atspi-2.0
  # packaging: manual pages, the Debian package and its checks, validators of the desktop file
  # and AppStream data, llvm-rc for the Windows resources, the shell completion's helpers
  scdoc dpkg-dev lintian desktop-file-utils appstream llvm-14 bash-completion
  # benchmarks, fuzzing and sanitizers
  libbenchmark-dev clang libclang-rt-14-dev lld hyperfine time
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi
echo "Instalando: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
