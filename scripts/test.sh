#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every
# test: unit tests, real-window tests under Xvfb, the unit tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, a bounded fuzz run, and
# the Windows build's unit and real-window tests and its installer under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

./scripts/install-deps.sh --test

echo "== build and test (warnings are errors)"
# The run command may have left the tests off in this folder's cache.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCPU_GAUGE_WERROR=ON \
  -DCPU_GAUGE_TESTS=ON -DCPU_GAUGE_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the run command builds where no test package is installed"
./scripts/test-run-command.sh build-run-check

echo "== the Debian package: build, install, check, remove"
./scripts/test-package.sh build

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCPU_GAUGE_WERROR=ON \
  -DCPU_GAUGE_SANITIZE=ON -DCPU_GAUGE_BENCH=OFF -DCPU_GAUGE_X11_TESTS=OFF -DCPU_GAUGE_WAYLAND_TESTS=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

if [[ -x scripts/fuzz.sh ]]; then
  echo "== fuzzing"
  ./scripts/fuzz.sh build-fuzz
fi
echo "== Windows cross build"
# Wine's prefix is made while the cross build runs: booting it mostly waits.
wine_root=$(mktemp -d -t cpu-gauge-wine.XXXXXX)
WINEPREFIX=$wine_root/prefix WINEDEBUG=-all wineboot --init >/dev/null 2>&1 &
wineboot_pid=$!
./scripts/build-windows.sh
wait "$wineboot_pid"
./scripts/test-windows.sh --prefix-made "$wine_root"
echo "== all tests passed"
