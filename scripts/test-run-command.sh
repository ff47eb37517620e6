#!/usr/bin/env bash
# The run command on a desktop that has only the packages for running: builds
# it in a mount namespace of its own where the test-only packages' files are
# hidden (GoogleTest's and Google Benchmark's CMake packages, headers, sources
# and libraries, and the pkg-config files only tests use), and checks that
# the gauge is made. Needs root, or sudo, for the namespace.
#   ./scripts/test-run-command.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-run-check}

if [[ $(id -u) -ne 0 ]]; then
  exec sudo --preserve-env=PATH "$0" "$@"
fi

multiarch=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
lib=/usr/lib/$multiarch
hidden_dirs=(
  /usr/include/gtest /usr/include/gmock /usr/include/benchmark
  /usr/src/googletest /usr/src/gtest /usr/src/gmock
  "$lib/cmake/GTest" "$lib/cmake/benchmark"
)
hidden_files=(
  "$lib"/libgtest* "$lib"/libgmock* "$lib"/libbenchmark*
)
for pc in xcb-damage wayland-server gtest gtest_main gmock gmock_main benchmark benchmark_main; do
  hidden_files+=("$lib/pkgconfig/$pc.pc" "/usr/share/pkgconfig/$pc.pc")
done

# A fresh configuration finds its packages anew; the objects of an earlier
# check may stay, they do not depend on what is hidden.
rm -f "$build/CMakeCache.txt"
log=$(mktemp -t cpu-gauge-run-check.XXXXXX)
trap 'rm -f "$log"' EXIT
status=0
unshare -m env BUILD="$build" bash -s "${hidden_dirs[@]}" -- "${hidden_files[@]}" >"$log" 2>&1 <<'INNER' || status=$?
set -euo pipefail
mount --make-rprivate /
while [[ $1 != -- ]]; do
  [[ -d $1 ]] && mount -t tmpfs -o ro,size=4k none "$1"
  shift
done
shift
for f in "$@"; do
  [[ -e $f ]] && mount --bind /dev/null "$f"
done
# Nothing of the test packages may show through, or this proves nothing.
for f in /usr/include/gtest/gtest.h /usr/include/benchmark/benchmark.h; do
  [[ ! -e $f ]] || { echo "still visible: $f"; exit 1; }
done
pkg-config --exists xcb-damage && { echo "xcb-damage still found"; exit 1; }
CPU_GAUGE_BUILD_DIR=$BUILD ./scripts/run.sh --build-only
INNER
if ((status != 0)) || [[ ! -x $build/cpu-gauge ]]; then
  tail -30 "$log" >&2
  echo "FAIL: the run command did not build the gauge without the test packages" >&2
  exit 1
fi
grep -q '^cpu-gauge: building' "$log" || { echo "FAIL: the run command did not say it was building" >&2; exit 1; }
echo "PASS: the run command builds the gauge without the test packages"
