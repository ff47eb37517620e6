#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*.cpp) with clang in their own build directory and
# runs each for a bounded time. Exit status is non-zero if the build fails or any target
# finds a crash.
#
# usage: scripts/fuzz.sh [build-dir] [seconds-per-target]
#   build-dir           default build-fuzz (relative to the repository root)
#   seconds-per-target  default 20, or $FUZZ_SECONDS
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-build-fuzz}
[[ $build = /* ]] || build=$root/$build
seconds=${2:-${FUZZ_SECONDS:-20}}

cc=${FUZZ_CC:-$(command -v clang || command -v clang-14)}
cxx=${FUZZ_CXX:-$(command -v clang++ || command -v clang++-14)}
if [[ -z $cc || -z $cxx ]]; then
  echo "fuzz.sh: clang is needed for libFuzzer" >&2
  exit 1
fi

# Only the fuzz targets are built; tests and benchmarks stay in the other build trees.
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCPU_GAUGE_FUZZ=ON -DCPU_GAUGE_TESTS=OFF -DCPU_GAUGE_BENCH=OFF
cmake --build "$build" --target fuzz_targets

status=0
for source in "$root"/fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  # Work on a copy of the seed corpus so that runs never change the repository.
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  if [[ -d $root/fuzz/corpus/$name ]]; then
    cp -n "$root"/fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  fi
  dict=()
  [[ -f $root/fuzz/$name.dict ]] && dict=(-dict="$root/fuzz/$name.dict")
  echo "== $name: ${seconds}s"
  if ! (cd "$build" && "./fuzz/$name" "${dict[@]}" -max_total_time="$seconds" \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/$name-" "$corpus"); then
    echo "fuzz.sh: $name failed; see $build/$name-* for the input" >&2
    status=1
  fi
done
exit $status
