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
skip() { echo "SKIPPED: $*"; exit 77; }
alive() { local state; state=$(ps -o stat= -p "$1" 2> /dev/null) && [[ $state != Z* ]]; }
fail() { echo "FAILED: $*"; exit 1; }

for tool in Xvfb xdotool xprop jwm wmctrl import compare convert; do
  command -v "$tool" > /dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-keyboard-test.XXXXXX")
xvfb_pid=""
wm_pid=""
keld_pid=""
cleanup() {
  [ -n "$keld_pid" ] && kill -KILL "$keld_pid" 2> /dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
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
title_still=$work/title/frame-000100.png
title_scrolled=$work/title/frame-000380.png
intro=$work/game/frame-000200.png
hero_start=$work/game/frame-000420.png
hero_box=32x30+40+148 # where the hero stands when level 1 starts

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

HOME="$work" jwm > "$work/jwm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"

export HOME="$work/home" XDG_DATA_HOME="$work/data"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$work/program/keld" > "$work/keld.log" 2>&1 &
keld_pid=$!

window=""
for _ in $(seq 300); do
  window=$(xdotool search --name '^Grimwold$' 2> /dev/null | head -n 1)
  [ -n "$window" ] && break
  alive "$keld_pid" || fail "keld ended before its window appeared: $(cat "$work/keld.log")"
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled Grimwold appeared"
# Keys go to the window that has the focus, as they do for a player.
xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"

shots=0
# The window's picture scaled back to the game's 320 × 200 (the window is 3 × 3.6 times it).
capture() {
  shots=$((shots + 1))
  shot="$work/shot-$(printf %03d "$shots").png"
  import -window "$window" "$work/raw.png" 2> /dev/null && convert "$work/raw.png" -sample '320x200!' "$shot"
}
# Pixels that differ between the last shot and a frame, optionally within a crop box.
difference() {
  local frame=$1 box=${2:-}
  if [ -n "$box" ]; then
    convert "$shot" -crop "$box" +repage "$work/a.png" && convert "$frame" -crop "$box" +repage "$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1
  else
    compare -metric AE "$shot" "$frame" null: 2>&1
  fi
}
# Waits up to $2 seconds for the window to show the frame (within $3 pixels; crop box $4).
wait_for() {
  local frame=$1 seconds=$2 tolerance=$3 box=${4:-} differ
  for _ in $(seq $((seconds * 5))); do
    alive "$keld_pid" || fail "keld ended: $(cat "$work/keld.log")"
    if capture; then
      differ=$(difference "$frame" "$box")
      [[ $differ =~ ^[0-9]+$ ]] && [ "$differ" -le "$tolerance" ] && return 0
    fi
    sleep 0.2
  done
  return 1
}

wait_for "$title_still" 10 640 || fail "the title did not show (last shot $shot)"
echo "title shows ($shot)"
wait_for "$title_scrolled" 15 640 || fail "the title did not scroll to its second picture (last shot $shot)"
echo "title scrolled to its second picture ($shot)"

# Held for a few ticks: the title looks at the key's state, not at a press.
xdotool keydown space
sleep 0.2
xdotool keyup space
wait_for "$intro" 5 640 || fail "no introduction with the level marker and title (last shot $shot)"
echo "introduction shows ($shot)"

wait_for "$hero_start" 10 20 "$hero_box" || fail "level 1 did not start (last shot $shot)"
echo "level 1 started ($shot)"
xdotool keydown Right
sleep 0.8
xdotool keyup Right
capture || fail "no screenshot"
moved=$(difference "$hero_start" "$hero_box")
[[ $moved =~ ^[0-9]+$ ]] && [ "$moved" -gt 60 ] || fail "the hero did not leave his start ($moved pixels changed, $shot)"
echo "the hero walked ($moved pixels changed where he stood, $shot)"

wmctrl -c Grimwold
for _ in $(seq 100); do
  alive "$keld_pid" || break
  sleep 0.1
done
alive "$keld_pid" && fail "keld did not end within 10 seconds of being closed"
wait "$keld_pid"
code=$?
keld_pid=""
[ "$code" = 0 ] || fail "keld ended with exit code $code: $(cat "$work/keld.log")"
ini=$(find "$work/data" -name keld.ini | head -n 1)
[ -n "$ini" ] || fail "no keld.ini was written"
echo "closed with exit code 0; $(basename "$ini") written"
passed=1
