#!/usr/bin/env bash
# Three game programs started at once on a fresh install (a double-click too many): each
# one plays, the extraction is done once or one after the other, and nothing is torn; then
# three keld-tool extractions at once into a fresh folder.
# Usage: concurrent_starts_test.sh <keld-tool> <keld>
set -uo pipefail

keld_tool=${1:?usage: concurrent_starts_test.sh <keld-tool> <keld>}
keld=${2:?usage: concurrent_starts_test.sh <keld-tool> <keld>}
source "$(dirname "$0")/fault_lib.sh"
make_work concurrent-starts
"$keld_tool" sample-data "$work/base/Game" > /dev/null || fail "sample-data failed"
install_keld "$work/base"

for round in 1 2 3; do
  rm -rf "$work/base/Assets"
  for n in 1 2 3; do
    (
      base=$work/base
      work=$work/run-$n # a log of its own
      mkdir -p "$work"
      run_keld "$base" 150
      echo "$code" > "$work/../code-$n"
      cp "$keld_log" "$work/../log-$n"
    ) &
  done
  wait
  for n in 1 2 3; do
    [ "$(cat "$work/code-$n")" = 0 ] || fail "round $round: keld $n ended with $(cat "$work/code-$n"): $(cat "$work/log-$n")"
  done
  check=$("$keld_tool" check-assets "$work/base/Assets")
  [ "$check" = "Assets ready." ] || fail "round $round: check-assets said: $check"
  leftovers=$(find "$work/base/Assets" -name '*.part' -o -name '.extraction.lock')
  [ -z "$leftovers" ] || fail "round $round: temporary files left: $leftovers"
done
echo "three rounds of three keld started at once: every one played, the Assets are whole"

rm -rf "$work/copy"
for n in 1 2 3; do "$keld_tool" extract "$work/base/Game" "$work/copy" > "$work/extract-$n" 2>&1 & done
failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
[ "$failed" = 0 ] || fail "an extraction failed: $(cat "$work"/extract-*)"
[ "$("$keld_tool" check-assets "$work/copy")" = "Assets ready." ] || fail "the extractions at once tore the Assets"
echo "three keld-tool extractions at once: all succeeded, the Assets are whole"
