#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Line and branch coverage of lib/ (the generated tables under lib/*/tables/ excluded): a
# GCC build with --coverage runs the whole test suite, which replays every fuzz corpus
# under fuzz/corpus/, and gcovr prints the figures per file and in total.  Branches that
# only the compiler adds (exception paths, unreachable ones) are not counted; the counters
# are updated atomically, since some tests run threads.
#   tests/coverage.sh [build directory (default build-cov)] [parallel test jobs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-cov}"
jobs="${2:-$(nproc)}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS="--coverage -fprofile-update=atomic" \
  -DCMAKE_CXX_FLAGS="--coverage -fprofile-update=atomic" \
  -DCMAKE_EXE_LINKER_FLAGS=--coverage -DCMAKE_SHARED_LINKER_FLAGS=--coverage \
  -DXNPREP_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs"
find "$build" -name '*.gcda' -delete
ctest --test-dir "$build" -j "$jobs" --output-on-failure
gcovr --root "$root" --object-directory "$build" \
  --filter "$root/lib/" --exclude "$root/lib/.*/tables/" \
  --exclude-throw-branches --exclude-unreachable-branches \
  --txt "$build/coverage.txt" --print-summary
echo "per file: $build/coverage.txt"
