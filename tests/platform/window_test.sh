#!/usr/bin/env bash
# Starts the game program on a virtual X display, as a player would: a copy of keld
# beside a Game folder.
# 1. With the sample Game folder: the first start extracts the Assets folder and opens
#    the window; the test checks the title, the size 960×720, that it can be resized,
#    and a clean end with exit code 0 when it is closed. Without a window manager
#    nobody can click the close button, so the test sends SIGTERM, which SDL delivers
#    as the same quit event.
# 2. With an empty Game folder: a message box instead of the window, exit code 1 once
#    it is confirmed with Enter, and nothing written into the Assets folder.
# Usage: window_test.sh <path to keld> <path to keld-tool>. Exits 77 (skipped) when a
# tool is missing.
set -uo pipefail

keld=${1:?usage: window_test.sh <path to keld> <path to keld-tool>}
keld_tool=${2:?usage: window_test.sh <path to keld> <path to keld-tool>}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools Xvfb xdotool xwininfo
have_xprop=1
command -v xprop > /dev/null || have_xprop=0

make_work window-test
open_display "$work"

# keld finds Game and Assets beside its executable.
install_keld() {
  mkdir -p "$1/Game"
  cp "$keld" "$1/keld"
}
start_keld() {
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$1/keld" > "$work/keld.log" 2>&1 &
  keld_pid=$!
}

# --- An empty Game folder: the message box, exit code 1, no Assets folder.
empty="$work/empty"
install_keld "$empty"
start_keld "$empty"
# The box is a top-level window titled like the game; xdotool does not find it by name.
message_box() { xwininfo -root -tree | awk '/"Grimwold"/ {print $1; exit}'; }
box_or_end() { [ -n "$(message_box)" ] || ! alive "$keld_pid"; }
retry 50 box_or_end
box=$(message_box)
[ -n "$box" ] || alive "$keld_pid" || fail "keld ended without a message box: $(cat "$work/keld.log")"
[ -n "$box" ] || fail "no message box appeared for an empty Game folder"
xdotool windowfocus "$box" key Return
wait_for_keld_end "keld did not end within 10 seconds: after its message box was confirmed"
[ "$code" = 1 ] || fail "with an empty Game folder keld ended with exit code $code, not 1"
[ -e "$empty/Assets" ] && fail "with an empty Game folder keld wrote into the Assets folder"
echo "empty Game folder: a message box, exit code 1, no Assets folder"

# --- The sample Game folder: extracted at the first start, then the window.
player="$work/player"
install_keld "$player"
"$keld_tool" sample-data "$player/Game" > "$work/sample.log" 2>&1 ||
  fail "keld-tool sample-data failed: $(cat "$work/sample.log")"
start_keld "$player"

wait_for_game_window "$keld_pid" "$work/keld.log" 100

title=$(xdotool getwindowname "$window")
[ "$title" = "Grimwold" ] || fail "window title is '$title'"

# The window may be mapped before SDL has settled its size; give it a moment.
window_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
size_is() { [ "$(window_size)" = "$1" ]; }
retry 25 size_is 960x720
size=$(window_size)
[ "$size" = "960x720" ] || fail "window size is $size, not 960x720"

# A fixed-size window would have equal minimum and maximum size hints.
if [ "$have_xprop" = 1 ]; then
  hints=$(xprop -id "$window" WM_NORMAL_HINTS)
  min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<< "$hints")
  max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<< "$hints")
  if [ -n "$min" ] && [ "$min" = "$max" ]; then
    fail "window is not resizable (minimum and maximum size are both $min)"
  fi
else
  echo "note: xprop is missing, the resizable check was left out"
fi

# Let the program run a few passes of its loop before it is closed.
sleep 0.5
alive "$keld_pid" || fail "keld ended on its own: $(cat "$work/keld.log")"
# For a person to look at, when asked for: KELD_SCREENSHOT=file.png.
[ -z "${KELD_SCREENSHOT:-}" ] || take_screenshot "$window" "$KELD_SCREENSHOT"
kill -TERM "$keld_pid"
wait_for_keld_end "keld did not end within 10 seconds: of being closed"
[ "$code" = 0 ] || fail "keld ended with exit code $code: $(cat "$work/keld.log")"
[ -f "$player/Assets/MANIFEST.TXT" ] || fail "the first start did not extract the Assets folder"

echo "window $window: Grimwold, $size, resizable; Assets extracted; closed with exit code 0"
