#!/usr/bin/env bash
# Plays the sample data in the real window on a virtual X display with a small window
# manager, and works the hotkeys the way a player does: F11 to full screen and back,
# F9 to square pixels (screenshots before and after, kept in KELD_SCREENSHOTS when it
# is set), Alt+Enter to full screen again, F8 to soft sound. Then it closes the window
# and checks that keld.ini holds what the hotkeys set.
# Usage: hotkeys_window_test.sh <path to keld> <path to keld-tool>.
# Exits 77 (skipped) when a tool is missing.
set -uo pipefail

keld=${1:?usage: hotkeys_window_test.sh <path to keld> <path to keld-tool>}
keld_tool=${2:?usage: hotkeys_window_test.sh <path to keld> <path to keld-tool>}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools Xvfb xdotool xwininfo xprop jwm wmctrl xwd xwdtopnm pngtopnm pamcut pamsumm pnmtopng

make_work hotkeys-test
fail_log=$work/keld.log

"$keld_tool" sample-data "$work/sample" > "$work/tool.log" 2>&1 ||
  fail "keld-tool sample-data failed: $(cat "$work/tool.log")"

open_display "$work"

# Without a window manager X keeps the window's own size in full screen.
open_window_manager "$work"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$keld" "$work/sample" > "$work/keld.log" 2>&1 &
keld_pid=$!
wait_for_game_window "$keld_pid" "$work/keld.log" 100

size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
fullscreen() { xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
# Waits until the window has the size and full-screen state, or fails with what it has.
expect_window() {
  local want_size=$1 want_full=$2 what=$3
  for _ in $(seq 50); do
    local full=0
    fullscreen && full=1
    [ "$(size)" = "$want_size" ] && [ "$full" = "$want_full" ] && { echo "$what: $want_size, full screen $full"; return; }
    sleep 0.1
  done
  fail "$what: window is $(size), full screen state '$(xprop -id "$window" _NET_WM_STATE)'"
}
press() {
  focus_window "$window"
  xdotool key --clearmodifiers "$1"
  sleep 0.3
}
screenshot() { window_picture "$window" | pnmtopng > "$1"; }
# The largest sample in a band of whole rows of the window, 0 when all black.
rows_max() { pngtopnm "$1" | pamcut -left 0 -top "$2" -width 960 -height "$3" | pamsumm -max -brief; }

expect_window 960x720 0 "started"
press F11
expect_window 1280x1024 1 "F11"
press F11
expect_window 960x720 0 "F11 again"

# After the notice of the last hotkey has gone (it is shown for two seconds).
sleep 2.2
screenshot "$work/four-thirds.png"
press F9
sleep 2.2
screenshot "$work/square.png"
if [ -n "${KELD_SCREENSHOTS:-}" ]; then
  mkdir -p "$KELD_SCREENSHOTS" && cp "$work/four-thirds.png" "$work/square.png" "$KELD_SCREENSHOTS/"
fi
# 4:3 stretches the 200 rows over the whole 720, so the picture reaches into the top or
# bottom 60 rows; square pixels scale them by 3 to 600 rows between black bars of 60.
top_and_bottom() { echo "$(rows_max "$1" 0 60) $(rows_max "$1" 660 60)"; }
[ "$(top_and_bottom "$work/four-thirds.png")" != "0 0" ] || fail "4:3: the picture does not fill the window"
[ "$(top_and_bottom "$work/square.png")" = "0 0" ] || fail "square pixels: no black bars above and below"
[ "$(rows_max "$work/square.png" 60 600)" != 0 ] || fail "square pixels: the picture is missing"
echo "F9: black bars of 60 rows above and below the picture"

press alt+Return
expect_window 1280x1024 1 "Alt+Enter"
press F8

# Closed the way a player closes it: through the window manager.
wmctrl -c Grimwold
wait_for_keld_end "keld did not end within 10 seconds of being closed"
[ "$code" = 0 ] || fail "keld ended with exit code $code"

ini="$XDG_DATA_HOME/KeldPort/KELD/keld.ini"
[ -f "$ini" ] || fail "no $ini after the run"
expected=$'fullscreen=1\nsquare_pixels=1\nsoft_sound=1'
[ -n "${KELD_TEST_PRESENTER:-}" ] && expected+=$'\npresenter='$KELD_TEST_PRESENTER
[ "$(cat "$ini")" = "$expected" ] || fail "keld.ini holds: $(cat "$ini")"
echo "keld.ini after closing: $(tr '\n' ' ' < "$ini")"
