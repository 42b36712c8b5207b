#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Long fuzzing of every target within a total CPU budget, split evenly between targets.
# Each target runs as several libFuzzer processes at once (one per worker) that share a
# corpus kept under <build>/long-corpus/, which starts from the seeds and grows from run
# to run.  Prints, per target, the CPU seconds its processes used (measured, not the
# budget: other work on the machine or a process that stops early makes it smaller), the
# executions and the findings, then the totals;
# findings are kept under <build>/findings/ and make the exit status non-zero.  Names of
# targets after the build directory limit the run to them (to go on after a fix).
#   fuzz/run_long.sh <CPU-hours> [workers (default: nproc)] [build directory] [target...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
hours="${1:?usage: run_long.sh <CPU-hours> [workers] [build directory] [target...]}"
workers="${2:-$(nproc)}"
build="${3:-$root/build-fuzz}"
shift $(($# < 3 ? $# : 3))

"$root/fuzz/build_fuzzers.sh" "$build"
targets=("$@")
if ((${#targets[@]} == 0)); then
  for dir in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi
for name in "${targets[@]}"; do
  [[ -d "$root/fuzz/corpus/$name" ]] || { echo "no fuzz target $name" >&2; exit 2; }
done
total_seconds="$(awk -v h="$hours" 'BEGIN {printf "%d", h * 3600}')"
per_target=$((total_seconds / ${#targets[@]}))
per_process=$((per_target / workers))
((per_process > 0)) || { echo "budget too small for ${#targets[@]} targets" >&2; exit 2; }
findings="$build/findings"
logs="$build/long-logs"
mkdir -p "$findings" "$logs"
echo "budget: ${hours} CPU-hours = ${#targets[@]} targets x ${workers} processes x ${per_process}s"

# Runs one target as $workers processes on one shared corpus; sets crashed to the number
# of processes that stopped early.
run_workers() {
  local name="$1" corpus="$2" pids=() w pid
  for ((w = 0; w < workers; w++)); do
    "$build/fuzz/fuzz-$name" -max_total_time="$per_process" -timeout=25 -rss_limit_mb=2560 \
      -reload=1 -print_final_stats=1 -artifact_prefix="$findings/$name-" "$corpus" \
      >"$logs/$name-$w.log" 2>&1 &
    pids+=($!)
  done
  crashed=0
  for pid in "${pids[@]}"; do wait "$pid" || crashed=$((crashed + 1)); done
}

TIMEFORMAT='%U %S'
total_cpu=0
total_executions=0
total_findings=0
for name in "${targets[@]}"; do
  corpus="$build/long-corpus/$name"
  mkdir -p "$corpus"
  cp -n "$root/fuzz/corpus/$name/"* "$corpus/" 2>/dev/null || true
  earlier="$(find "$findings" -name "$name-*" -type f | wc -l)"
  { time run_workers "$name" "$corpus"; } 2>"$logs/$name.cpu"
  cpu="$(awk '{printf "%d", $1 + $2}' "$logs/$name.cpu")"
  total_cpu=$((total_cpu + cpu))
  executions="$(cat "$logs/$name-"*.log | awk '/stat::number_of_executed_units/ {n += $2} END {print n + 0}')"
  found=$(($(find "$findings" -name "$name-*" -type f | wc -l) - earlier))
  total_executions=$((total_executions + executions))
  total_findings=$((total_findings + found))
  echo "fuzz-$name: $cpu CPU seconds, $executions executions," \
    "$found findings ($crashed processes stopped early)"
done
echo "total: $(awk -v s="$total_cpu" 'BEGIN {printf "%.2f", s / 3600}') CPU-hours," \
  "$total_executions executions, $total_findings findings"
((total_findings == 0))
