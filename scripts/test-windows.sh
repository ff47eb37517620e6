#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: the unit tests, then the
# real-window tests and the installer's in Xvfb sessions of their own. Needs
# build-windows with its installer (scripts/build-windows.sh) and, for the
# real-window tests' X helper, the Linux build in build/. Wine's prefix is
# made once, in a scratch folder, before any test runs: its first start takes
# some ten seconds.
#   scripts/test-windows.sh [--prefix-made DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

prefix_root=
cleanup() {
  if [[ -n $prefix_root ]]; then
    WINEPREFIX=$prefix_root/prefix wineserver -k 2>/dev/null || true
    WINEPREFIX=$prefix_root/prefix wineserver -w 2>/dev/null || true
    rm -rf "$prefix_root"
  fi
}
trap cleanup EXIT

if [[ ${1:-} == --prefix-made ]]; then
  prefix_root=$2
else
  prefix_root=$(mktemp -d -t cpu-gauge-wine.XXXXXX)
  WINEPREFIX=$prefix_root/prefix WINEDEBUG=-all wineboot --init >/dev/null 2>&1
fi
export WINEPREFIX=$prefix_root/prefix WINEDEBUG=-all
# The prefix's server must not outlive the boot, or it would hold no display.
wineserver -w

echo "== Windows unit tests under Wine"
ctest --test-dir build-windows --output-on-failure

echo "== Windows real-window tests under Wine"
for test in tests/wine/test_*.sh; do
  echo "-- $test"
  bash "$test" build/cpu-gauge build-windows/cpu-gauge.exe
done
