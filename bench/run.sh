#!/usr/bin/env bash
# Runs every benchmark of a release build and prints one table (what `make bench` does).
#
#   bench/run.sh [BUILD_DIR]        (default: build-bench)
#
# SHEETPAL_BENCH_REPETITIONS sets the repetitions of the in-process pairs (default 9); the
# median of the repetitions is what the table shows. The logs and raw results stay in
# BUILD_DIR/bench-results. The script exits 0 whatever the figures: a noisy machine must never
# fail a build.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build-bench}" && pwd) || exit 0
results="$build/bench-results"
rm -rf "$results"
mkdir -p "$results"
repetitions=${SHEETPAL_BENCH_REPETITIONS:-9}
# The machine's load before and after: the other work on it shares the cores with every pair.
load_before=$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)

# Pairs whose repetitions interleave at random, so that a slow spell of the machine falls on
# benchmark and baseline alike. Scratch files go on the build folder's disk.
core=()
for program in sheetpal-bench sheetpal-bench-window; do
  [ -x "$build/bin/$program" ] || continue
  echo "bench: running $program" >&2
  SHEETPAL_BENCH_DIR="$results" QT_QPA_PLATFORM=offscreen "$build/bin/$program" \
    --benchmark_repetitions="$repetitions" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$program.json" --benchmark_out_format=json \
    >"$results/$program.log" 2>&1 || echo "bench: $program failed (see $results/$program.log)" >&2
  core+=(--core "$results/$program.json")
done

echo "bench: running compare.sh" >&2
"$here/compare.sh" --bin "$build/bin" --out "$results/process" >"$results/compare.log" 2>&1

load_after=$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null)
cores=$(nproc 2>/dev/null || echo "?")
cpu=$(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo 2>/dev/null)
echo
echo "Sheetpal benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC'), $cores cores${cpu:+ ($cpu)}"
echo "Load average (1, 5, 15 min) before: ${load_before:-?}, after: ${load_after:-?}"
echo
/usr/bin/python3 "$here/report.py" "${core[@]}" --process "$results/process"
exit 0
