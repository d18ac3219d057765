#!/usr/bin/env bash
# Plays the game program with the keyboard on a virtual X display, beside a Game folder of
# the sample game: the title shows and scrolls, Space starts a game, the introduction shows
# the level marker and title, the hero walks, and closing the program ends it with exit code
# 0 and a written keld.ini. The window is compared with frames that keld-tool play makes of
# the same moments from the same folder; it is closed through a window manager, as a player
# closes it.
# Usage: keyboard_play_test.sh <keld> <keld-tool>. Exits 77 (skipped) when a tool is missing.
set -uo pipefail

keld=${1:?usage: keyboard_play_test.sh <keld> <keld-tool>}
keld_tool=${2:?usage: keyboard_play_test.sh <keld> <keld-tool>}
source "$(dirname "$0")/../support/virtual_display.sh"
source "$(dirname "$0")/../support/window_pictures.sh"

need_tools Xvfb xdotool xprop xwininfo jwm wmctrl xwd xwdtopnm pamcut pamscale pamarith ppmtopgm pamthreshold \
  pamsumm pngtopnm

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-keyboard-test.XXXXXX")
xvfb_pid=""
wm_pid=""
keld_pid=""
cleanup() {
  stop_display_programs
  # A failed run keeps its screenshots for a person to look at; KELD_KEEP_SHOTS keeps them always.
  if [ "${passed:-0}" = 1 ] && [ -z "${KELD_KEEP_SHOTS:-}" ]; then
    rm -rf "$work"
  else
    echo "screenshots and frames are in $work"
  fi
}
trap cleanup EXIT

# The program beside its Game folder, as a player installs it.
mkdir -p "$work/program" "$work/home" "$work/data"
cp "$keld" "$work/program/keld"
"$keld_tool" sample-data "$work/program/Game" || fail "no sample data"

# The same moments, headless: the still title (tick 100), the second title picture after
# the scroll (tick 380); with Space at tick 60, the finished introduction (tick 200) and the
# hero at his start (tick 420).
"$keld_tool" play "$work/program/Game" --ticks 380 --every 20 --frames "$work/title" > /dev/null ||
  fail "keld-tool play failed"
printf '60 down 0x39\n62 up 0x39\n' > "$work/space.txt"
"$keld_tool" play "$work/program/Game" --ticks 420 --every 20 --input "$work/space.txt" \
  --frames "$work/game" > /dev/null || fail "keld-tool play failed"
for frame in "$work"/title/*.png "$work"/game/*.png; do pngtopnm "$frame" > "${frame%.png}.ppm"; done
title_still=$work/title/frame-000100.ppm
title_scrolled=$work/title/frame-000380.ppm
intro=$work/game/frame-000200.ppm
hero_start=$work/game/frame-000420.ppm
hero_box="40 148 32 30" # where the hero stands when level 1 starts

open_display "$work"
open_window_manager "$work"

export HOME="$work/home" XDG_DATA_HOME="$work/data"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$work/program/keld" > "$work/keld.log" 2>&1 &
keld_pid=$!
wait_for_game_window "$keld_pid" "$work/keld.log" 300
# Keys go to the window that has the focus, as they do for a player.
focus_window "$window"


wait_for "$title_still" 10 4 || fail "the title did not show (last shot $shot)"
echo "title shows ($shot)"
wait_for "$title_scrolled" 15 4 || fail "the title did not scroll to its second picture (last shot $shot)"
echo "title scrolled to its second picture ($shot)"

# Held for a few ticks: the title looks at the key's state, not at a press.
xdotool keydown space
sleep 0.2
xdotool keyup space
wait_for "$intro" 5 4 || fail "no introduction with the level marker and title (last shot $shot)"
echo "introduction shows ($shot)"

wait_for "$hero_start" 10 6 "$hero_box" || fail "level 1 did not start (last shot $shot)"
echo "level 1 started ($shot)"
xdotool keydown Right
sleep 0.8
xdotool keyup Right
capture || fail "no screenshot"
# shellcheck disable=SC2086
moved=$(difference "$hero_start" $hero_box)
[[ $moved =~ ^[0-9]+$ ]] && [ "$moved" -gt 10 ] || fail "the hero did not leave his start (difference $moved, $shot)"
echo "the hero walked (difference $moved where he stood, $shot)"

wmctrl -c Grimwold
wait_for_keld_end "keld did not end within 10 seconds of being closed"
[ "$code" = 0 ] || fail "keld ended with exit code $code: $(cat "$work/keld.log")"
ini=$(find "$work/data" -name keld.ini | head -n 1)
[ -n "$ini" ] || fail "no keld.ini was written"
echo "closed with exit code 0; $(basename "$ini") written"
passed=1
