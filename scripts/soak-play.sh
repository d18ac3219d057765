#!/usr/bin/env bash
# Plays the sample game headless for a long time on random input and checks that the run
# is repeatable and that its memory stays flat.
# Usage: scripts/soak-play.sh TICKS [KELD_TOOL]
#   TICKS      ticks to play (for example 1000000); a second run of the same input
#              must end on the same frame, and a run of a tenth as long must peak at
#              nearly the same memory.
#   KELD_TOOL  the keld-tool to run (default build/default/bin/keld-tool); pass an
#              address-sanitizer build to soak under the sanitizers (with
#              ASAN_OPTIONS=quarantine_size_mb=0:thread_local_quarantine_size_kb=0, or the
#              quarantine of freed blocks grows the peak and the memory check fails).
# SOAK_FOLDER names the working folder (default build/soak-play).
# The input is random but fixed by a seed: directions, jump and fire held for a while,
# and now and then the status, help and sound screens, ending the game and a warp to a
# level, so that the hero dies, finishes levels, loses all lives and starts new games.
set -euo pipefail
cd "$(dirname "$0")/.."

ticks=${1:?usage: scripts/soak-play.sh TICKS [KELD_TOOL]}
tool=${2:-build/default/bin/keld-tool}
work=${SOAK_FOLDER:-build/soak-play}
rm -rf "$work"
mkdir -p "$work"

"$tool" sample-data "$work/game"

# One action a line as "<tick> down|up <xt>"; keld-tool sorts them by tick.
awk -v ticks="$ticks" -v seed=2026 '
function press(t, code, hold) { print t, "down", code; print t + hold, "up", code }
BEGIN {
  srand(seed)
  split("72 73 77 81 80 79 75 71", direction, " ")  # keypad: up, then clockwise
  t = 10
  while (t < ticks) {
    r = rand()
    if (r < 0.45) press(t, direction[1 + int(rand() * 8)], 5 + int(rand() * 60))
    else if (r < 0.70) press(t, 29, 1 + int(rand() * 20))   # Ctrl jumps
    else if (r < 0.90) press(t, 56, 1 + int(rand() * 5))    # Alt fires
    else if (r < 0.93) press(t, 57, 2)                      # Space
    else if (r < 0.95) press(t, 28, 2)                      # Enter
    else if (r < 0.96) { press(t, 15, 2); press(t + 30, 57, 2) }           # Tab: status
    else if (r < 0.965) { press(t, 59, 2); press(t + 40, 57, 2) }          # F1: help
    else if (r < 0.97) { press(t, 60, 2); press(t + 20, 49, 2) }           # F2, N: sound stays
    else if (r < 0.975) { press(t, 63, 2); press(t + 20, 21, 2) }          # F5, Y: ends the game
    else if (r < 0.985) { print t, "down", 22; press(t + 2, 88, 2)         # U held, F12: warp
                          press(t + 20, 2 + int(rand() * 8), 2); print t + 25, "up", 22 }
    else press(t, 88, 2)                                                   # F12 alone
    t += 1 + int(rand() * 30)
  }
}' > "$work/input.txt"

run() { # TICKS OUTPUT: plays, keeps what play prints and the peak resident memory in kB
  /usr/bin/time -f '%M' -o "$2.rss" "$tool" play "$work/game" --ticks "$1" --input "$work/input.txt" > "$2"
}

# Side by side: a run spends much of its time handing the tick between its two threads.
run "$ticks" "$work/first.txt" &
first=$!
run "$ticks" "$work/second.txt" &
second=$!
run $((ticks / 10)) "$work/tenth.txt"
wait "$first"
wait "$second"

cat "$work/first.txt"
if ! cmp -s "$work/first.txt" "$work/second.txt"; then
  echo "soak: two runs of the same input differ:" >&2
  diff "$work/first.txt" "$work/second.txt" >&2 || true
  exit 1
fi
if ! grep -qx "ticks $ticks" "$work/first.txt"; then
  echo "soak: the game ended before $ticks ticks" >&2
  exit 1
fi
full=$(cat "$work/first.txt.rss")
tenth=$(cat "$work/tenth.txt.rss")
echo "peak RSS: $tenth kB at $((ticks / 10)) ticks, $full kB at $ticks ticks"
# Within 5 %: anything that grows with the ticks played shows over a long run.
if [ $((full * 100)) -gt $((tenth * 105)) ]; then
  echo "soak: peak memory grew from $tenth kB to $full kB" >&2
  exit 1
fi
echo "soak: $ticks ticks twice with the same end, memory flat"
