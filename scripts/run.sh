#!/usr/bin/env bash
# Installs what is missing, builds the gauge alone (neither its tests nor its
# benchmarks, whose frameworks a user who only wants the gauge need not
# have), and starts it on the current desktop (natively on Wayland where the
# compositor offers layer surfaces, else on X11).
#   ./scripts/run.sh [--build-only] [GAUGE ARGUMENTS...]
# CPU_GAUGE_BUILD_DIR names the build folder (build by default).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${CPU_GAUGE_BUILD_DIR:-build}
start=1
if [[ "${1:-}" == "--build-only" ]]; then
  start=0
  shift
fi

step() { echo "cpu-gauge: $*" >&2; }

step "installing packages (only those missing)"
./scripts/install-deps.sh
step "building in $build (the first build takes a few minutes)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCPU_GAUGE_TESTS=OFF -DCPU_GAUGE_BENCH=OFF -DCPU_GAUGE_FUZZ=OFF >/dev/null
cmake --build "$build" --target cpu-gauge
((start)) || exit 0
step "starting"
exec "./$build/cpu-gauge" "$@"
