#!/usr/bin/env bash
# Installs what is missing, builds, and starts the gauge on the current desktop
# (natively on Wayland where the compositor offers layer surfaces, else on X11).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target cpu-gauge
exec ./build/cpu-gauge
