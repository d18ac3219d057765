#!/usr/bin/env bash
# The port's menu in the real window on a virtual X display with a small window manager:
# opened with Pause at 640×480, its Settings page, full screen chosen there, closed with
# Esc. Screenshots of the menu at 640×480 and full screen are kept in KELD_SCREENSHOTS
# when it is set. Checks that the menu covers the picture while open and leaves it as it
# was when closed, and that keld.ini holds what the menu set.
# Usage: menu_window_test.sh <path to keld> <path to keld-tool>.
# Exits 77 (skipped) when a tool is missing.
set -uo pipefail

keld=${1:?usage: menu_window_test.sh <path to keld> <path to keld-tool>}
keld_tool=${2:?usage: menu_window_test.sh <path to keld> <path to keld-tool>}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools Xvfb xdotool xwininfo xprop jwm wmctrl xwd xwdtopnm pamcut pamsumm pnmtopng pamarith pngtopnm

make_work menu-test
"$keld_tool" sample-data "$work/sample" > "$work/tool.log" 2>&1 ||
  fail "keld-tool sample-data failed: $(cat "$work/tool.log")"
open_display "$work"
open_window_manager "$work"

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$keld" --window "$work/sample" > "$work/keld.log" 2>&1 &
keld_pid=$!
wait_for_game_window "$keld_pid" "$work/keld.log" 100

size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
expect_size() {
  for _ in $(seq 50); do
    [ "$(size)" = "$1" ] && { echo "$2: $1"; return; }
    sleep 0.1
  done
  fail "$2: the window is $(size), not $1"
}
press() {
  focus_window "$window"
  xdotool key --clearmodifiers "$1"
  sleep 0.4
}
shot() { window_picture "$window" | pnmtopng > "$work/$1.png"; }
# Whether two pictures of the same size are equal, pixel for pixel.
same() {
  local mean
  mean=$(pamarith -difference <(pngtopnm "$work/$1.png") <(pngtopnm "$work/$2.png") | pamsumm -mean -brief)
  awk -v mean="$mean" 'BEGIN { exit !(mean == 0) }'
}

# shot_until NAME WANTED OTHER: takes the picture NAME until it is (WANTED "same") or is not
# ("other") the picture OTHER, for up to 10 seconds: a loaded machine may take a while to draw.
shot_until() {
  for _ in $(seq 50); do
    shot "$1"
    if [ "$2" = same ]; then same "$1" "$3" && return 0; else ! same "$1" "$3" && return 0; fi
    sleep 0.2
  done
  return 1
}

xdotool windowsize --sync "$window" 640 480
expect_size 640x480 "resized"
sleep 1.5 # the title screen drawn, and settled
shot game
shot_until game-settled same game || fail "the title screen does not settle"
press Pause
shot_until menu-640x480 other game || fail "the menu did not show"
sleep 0.5
shot menu-640x480
press Pause
shot_until game-again same game || fail "closing the menu did not bring the picture back"
echo "Pause: the menu over the picture, and gone again"

press Menu
press Down # Quick save, Quick load, Save state, Load state, Rewind, Settings
press Down
press Down
press Down
press Down
press Down
press Return
press Return # Full screen on
expect_size 1280x1024 "full screen from the menu"
sleep 0.5
shot menu-fullscreen
press Escape
press Escape
if [ -n "${KELD_SCREENSHOTS:-}" ]; then
  mkdir -p "$KELD_SCREENSHOTS" && cp "$work/menu-640x480.png" "$work/menu-fullscreen.png" "$KELD_SCREENSHOTS/"
fi

wmctrl -c Grimwold
wait_for_keld_end "keld did not end within 10 seconds of being closed"
[ "$code" = 0 ] || fail "keld ended with exit code $code"
ini="$XDG_DATA_HOME/KeldPort/KELD/keld.ini"
grep -qx "fullscreen=1" "$ini" || fail "keld.ini holds: $(cat "$ini")"
echo "keld.ini after closing: $(tr '\n' ' ' < "$ini")"
