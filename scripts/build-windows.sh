#!/usr/bin/env bash
# Cross-builds the native Windows program on Debian with MinGW-w64: one static
# build-windows/cpu-gauge.exe that runs on Windows 10 and 11 as it is, its
# per-user installer build-windows/cpu-gauge.msi, and the unit tests beside
# them (scripts/test-windows.sh runs them under Wine).
# Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --windows

jobs=$(nproc)
((jobs > 2)) && jobs=2
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCPU_GAUGE_WERROR=ON \
  -DCPU_GAUGE_BENCH=OFF -DCPU_GAUGE_X11_TESTS=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine >/dev/null
cmake --build build-windows -j "$jobs"
echo "built build-windows/cpu-gauge.exe and build-windows/cpu-gauge.msi"
