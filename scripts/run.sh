#!/usr/bin/env bash
# Installs what is missing, builds Velvarin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
echo "Demostración: printf hola | VELVARIN_CLAVE=secreta build/cli/velvarin-cli cifrar"
printf hola | VELVARIN_CLAVE=secreta build/cli/velvarin-cli cifrar
