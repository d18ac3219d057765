#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz preset for SECONDS each, one after the other,
# at the lowest priority, and prints a line per target: its run time, the executions and
# the findings. A target starts from its seeds in fuzz/corpus/<target> and from what
# earlier runs kept in build/fuzz/corpus/<target>; what it finds lands in
# build/fuzz/findings. Each target's dictionary, fuzz/dictionaries/<target>.dict, tells the fuzzer
# the format's words and the numbers at its boundaries. The fuzz preset must be built first.
# Usage: scripts/fuzz.sh [--seeds] SECONDS [TARGET...]     (all targets when none is named)
#   --seeds  starts from the seeds alone and keeps nothing (what CI runs)
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh [--seeds] SECONDS [TARGET...]"
seeds_only=0
if [ "${1:-}" = --seeds ]; then
  seeds_only=1
  shift
fi
seconds=${1:?$usage}
shift
bin=build/fuzz/bin
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

mkdir -p build/fuzz/findings build/fuzz/logs
failed=0
printf '%-22s %8s %12s %9s\n' target seconds executions findings
for target in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$target
  if [ "$seeds_only" = 1 ]; then
    corpus=build/fuzz/corpus-ci/$target
    rm -rf "$corpus"
  fi
  log=build/fuzz/logs/$target.log
  mkdir -p "$corpus"
  code=0
  start=$SECONDS
  touch build/fuzz/logs/$target.start
  # A target's words and edge numbers, where it has a dictionary.
  dictionary=()
  if [ -f "fuzz/dictionaries/$target.dict" ]; then dictionary=(-dict="fuzz/dictionaries/$target.dict"); fi
  # New inputs go to the first folder; the seeds in fuzz/ stay as they are.
  nice -n 19 "$bin/$target" "${dictionary[@]}" -max_total_time="$seconds" -print_final_stats=1 -timeout=60 \
    -artifact_prefix="build/fuzz/findings/$target-" "$corpus" "fuzz/corpus/$target" > "$log" 2>&1 || code=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # Crashes, leaks, time-outs and memory exhaustion; a slow unit (kept too) is no finding.
  findings=$(find build/fuzz/findings -newer "build/fuzz/logs/$target.start" \
    \( -name "$target-crash-*" -o -name "$target-leak-*" -o -name "$target-timeout-*" -o -name "$target-oom-*" \) |
    wc -l)
  printf '%-22s %8d %12s %9d\n' "$target" $((SECONDS - start)) "${executions:-?}" "$findings"
  if [ "$code" != 0 ] || [ "$findings" != 0 ]; then
    failed=1
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 | sed 's/^/    /'
  fi
done
exit "$failed"
