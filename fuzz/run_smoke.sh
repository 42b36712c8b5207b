#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Short fuzzing of every target, for CI: builds the libFuzzer programs, then runs each one
# from its seed corpus for the given number of seconds (default 60) in a scratch corpus.
# Prints the executions of each target; any finding fails the run and is shown in hex,
# and kept under <build>/findings/.
#   fuzz/run_smoke.sh [seconds per target] [build directory]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${2:-$root/build-fuzz}"

"$root/fuzz/build_fuzzers.sh" "$build"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$build/findings"
mkdir -p "$findings"

status=0
for dir in "$root"/fuzz/corpus/*/; do
  name="$(basename "$dir")"
  mkdir -p "$work/$name"
  log="$work/$name.log"
  if "$build/fuzz/fuzz-$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work/$name" "$dir" \
      >"$log" 2>&1; then
    result="no finding"
  else
    result="FINDING"
    status=1
  fi
  executions="$(awk '/stat::number_of_executed_units/ {print $2}' "$log")"
  echo "fuzz-$name: ${executions:-?} executions in ${seconds}s: $result"
  if [[ $result == FINDING ]]; then
    grep -E "property failed|ERROR|runtime error|SUMMARY" "$log" | head -20 || tail -40 "$log"
    for artifact in "$findings/$name-"*; do
      if [[ -f $artifact ]]; then
        echo "  $artifact:"
        od -An -tx1 -v "$artifact" | head -20
      fi
    done
  fi
done
exit "$status"
