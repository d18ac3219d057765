#!/usr/bin/env bash
# The game's own way out, as a player takes it: keld with the sample Game folder on a
# virtual X display; in the title, Esc asks whether to quit and Y answers. The program
# must end by itself with exit code 0, having saved the control-panel file and the
# settings file into its preference folder on the way.
# Usage: quit_key_window_test.sh <path to keld> <path to keld-tool>. Exits 77 (skipped) when a
# tool is missing.
set -uo pipefail

keld=${1:?usage: quit_key_window_test.sh <path to keld> <path to keld-tool>}
keld_tool=${2:?usage: quit_key_window_test.sh <path to keld> <path to keld-tool>}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools Xvfb xdotool

make_work quit-test
open_display "$work"
preference="$XDG_DATA_HOME/KeldPort/KELD"

player="$work/player"
mkdir -p "$player"
cp "$keld" "$player/keld"
"$keld_tool" sample-data "$player/Game" > "$work/sample.log" 2>&1 ||
  fail "keld-tool sample-data failed: $(cat "$work/sample.log")"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$player/keld" > "$work/keld.log" 2>&1 &
keld_pid=$!

wait_for_game_window "$keld_pid" "$work/keld.log" 150
[ -e "$preference/CTLPANEL.GW2" ] && fail "the control-panel file exists before the quit (the sample has none)"

# The question clears the keyboard as it opens, so a y typed too early on a busy machine
# is lost; then the next Esc answers that question with "no" and the one after asks again.
xdotool windowfocus --sync "$window" 2> /dev/null || xdotool windowfocus "$window"
sleep 1
for attempt in 1 2 3 4 5; do
  alive "$keld_pid" || break
  xdotool key --window "$window" Escape
  sleep 0.5
  if [ "$attempt" = 1 ]; then
    alive "$keld_pid" || fail "Esc alone ended keld: $(cat "$work/keld.log")"
  fi
  xdotool key --window "$window" y
  # Shutting down takes a moment; only a keld still in its title after 3 seconds is asked again.
  wait_while_alive "$keld_pid" 30 && break
done

wait_for_keld_end "keld did not end within 10 seconds of the answer"
[ "$code" = 0 ] || fail "keld ended with exit code $code: $(cat "$work/keld.log")"

size=$(stat -c %s "$preference/CTLPANEL.GW2" 2> /dev/null) || fail "CTLPANEL.GW2 was not written"
[ "$size" = 14 ] || fail "CTLPANEL.GW2 has $size bytes, not 14"
[ -f "$preference/keld.ini" ] || fail "keld.ini was not written"

echo "Esc, then y: exit code 0; CTLPANEL.GW2 (14 bytes) and keld.ini written to $preference"
