#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer programs with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into the directory given (default build-fuzz at the top of the tree).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-fuzz}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DXNPREP_BUILD_TESTS=OFF -DXNPREP_BUILD_BENCHMARKS=OFF -DXNPREP_BUILD_FUZZERS=ON >/dev/null
# Only the fuzz programs: the shared library cannot be linked without the fuzzer runtime.
targets=()
for dir in "$root"/fuzz/corpus/*/; do
  name="$(basename "$dir")"
  targets+=(--target "fuzz-$name")
done
cmake --build "$build" -j "${XNPREP_BUILD_JOBS:-2}" "${targets[@]}"
