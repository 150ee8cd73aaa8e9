#!/usr/bin/env bash
# Installs the Debian 12 packages Velvarin needs to build, test and run.
# Quick when nothing is missing: apt-get runs only for packages not installed.
set -euo pipefail

packages=(
  # build; libcrypto for the age format
  g++ cmake ninja-build pkg-config libssl-dev
  # window
  qt6-base-dev qt6-svg-dev libqt6svg6 libgl-dev fonts-dejavu-core
  # the window's font (metric-compatible with Arial) and Qt's own texts in Spanish
  fonts-liberation2 qt6-translations-l10n
  # tests: unit, oracle, the age program to read and write with, window under a real X server
  libgtest-dev libgmock-dev zlib1g-dev openssl age xvfb xauth xdotool xclip imagemagick x11-utils
  # tests: validators of the desktop file and AppStream data, llvm-rc for the Windows resources
  desktop-file-utils appstream llvm-14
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
