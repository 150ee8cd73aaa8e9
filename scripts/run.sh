#!/usr/bin/env bash
# Installs what is missing, builds Velvarin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "No hay sesión gráfica (DISPLAY o WAYLAND_DISPLAY): la ventana no puede abrirse." >&2
  echo "Para scripts está build/cli/velvarin-cli (véase README.md)." >&2
  exit 1
fi
exec build/app/velvarin
