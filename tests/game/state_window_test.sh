#!/usr/bin/env bash
# A save state made by keld-tool loads in the game program, and one the game program saves
# loads in keld-tool, each showing the other's picture. On a virtual X display, beside a Game
# folder of the sample game, with quick load on F7 and quick save on F6 in keld.ini: F7 on the
# title loads keld-tool's state of the hero in level 1 and the window shows its picture; F6
# saves the game program's own state, which keld-tool plays from, its first frame being what
# the window showed.
# Usage: state_window_test.sh <keld> <keld-tool>. Exits 77 (skipped) when a tool is missing.
set -uo pipefail

keld=${1:?usage: state_window_test.sh <keld> <keld-tool>}
keld_tool=${2:?usage: state_window_test.sh <keld> <keld-tool>}
source "$(dirname "$0")/../support/virtual_display.sh"
source "$(dirname "$0")/../support/window_pictures.sh"

need_tools Xvfb xdotool xprop xwininfo jwm wmctrl xwd xwdtopnm pamcut pamscale pamarith pamsumm pngtopnm pamdepth

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-state-test.XXXXXX")
xvfb_pid=""
wm_pid=""
keld_pid=""
cleanup() {
  stop_display_programs
  if [ "${passed:-0}" = 1 ] && [ -z "${KELD_KEEP_SHOTS:-}" ]; then
    rm -rf "$work"
  else
    echo "screenshots and frames are in $work"
  fi
}
trap cleanup EXIT

mkdir -p "$work/program" "$work/home" "$work/data/KeldPort/KELD/states"
cp "$keld" "$work/program/keld"
"$keld_tool" sample-data "$work/program/Game" || fail "no sample data"
preference=$work/data/KeldPort/KELD
printf 'quick_save_key=f6\nquick_load_key=f7\n' > "$preference/keld.ini"

# keld-tool's state: the hero walked right in level 1 and stands still from tick 500.
printf '60 down 0x39\n62 up 0x39\n300 down 0x4d\n500 up 0x4d\n' > "$work/walk.txt"
"$keld_tool" play "$work/program/Game" --input "$work/walk.txt" --ticks 700 --save-state 700 \
  "$preference/states/quick.state" --every 700 --frames "$work/tool" > /dev/null || fail "keld-tool play failed"
pngtopnm "$work/tool/frame-000700.png" > "$work/tool-state.ppm"

open_display "$work"
open_window_manager "$work"
export HOME="$work/home" XDG_DATA_HOME="$work/data"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$work/program/keld" > "$work/keld.log" 2>&1 &
keld_pid=$!
wait_for_game_window "$keld_pid" "$work/keld.log" 300
focus_window "$window"


sleep 2 # the title is up
capture
title_shot=$shot
xdotool key F7
wait_for "$work/tool-state.ppm" 5 6 || fail "keld did not show keld-tool's state (last shot $shot)"
echo "keld loaded keld-tool's state and shows its picture ($shot, difference $(difference "$work/tool-state.ppm"))"
cp "$shot" "$work/keld-loaded.ppm"

sleep 1
xdotool key F6
sleep 0.5
capture
cp "$shot" "$work/keld-saved.ppm"
state=$preference/states/quick.state
tick=$(sed -n 's/^tick //p' "$state")
[ -n "$tick" ] || fail "keld saved no state"
"$keld_tool" play "$work/program/Game" --state "$state" --ticks "$tick" --every 1 --frames "$work/from-keld" \
  > "$work/from-keld.txt" || fail "keld-tool cannot play keld's state: $(cat "$work/from-keld.txt")"
pngtopnm "$work/from-keld/frame-$(printf %06d "$tick").png" > "$work/keld-state.ppm"
differ=$(difference "$work/keld-state.ppm")
[[ $differ =~ ^[0-9]+$ ]] && [ "$differ" -le 6 ] || fail "keld-tool's picture of keld's state differs by $differ ($shot)"
echo "keld-tool plays keld's state of tick $tick and shows what the window showed (difference $differ)"

wmctrl -c Grimwold
wait_for_keld_end "keld did not end within 10 seconds of being closed"
[ "$code" = 0 ] || fail "keld ended with exit code $code: $(cat "$work/keld.log")"
passed=1
