#!/usr/bin/env bash
# Plays the real game program for a while on a virtual X display with a window manager,
# with disk audio: random presses of the game's keys and the hotkeys (F11, F9, F8), and the
# focus taken away and given back now and then. It must not end on its own, its RSS must
# stay flat, and closing the window must end it with code 0 and a saved keld.ini.
# Usage: soak-keld.sh SECONDS <keld> <keld-tool>. Exits 77 (skipped) when a tool is missing.
set -uo pipefail

seconds=${1:?usage: soak-keld.sh SECONDS <keld> <keld-tool>}
keld=$(realpath "${2:?usage: soak-keld.sh SECONDS <keld> <keld-tool>}")
keld_tool=$(realpath "${3:?usage: soak-keld.sh SECONDS <keld> <keld-tool>}")
source "$(dirname "$0")/../tests/support/virtual_display.sh"
need_tools Xvfb jwm xdotool wmctrl

make_work soak
fail_log=$work/keld.log
mkdir -p "$work/program"
cp "$keld" "$work/program/keld"
"$keld_tool" sample-data "$work/program/Game" > /dev/null || fail "no sample data"
open_display "$work"
open_window_manager "$work"

export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk
# SDL2 and SDL3 name the disk driver's file differently.
export SDL_DISKAUDIOFILE="$work/audio.raw" SDL_AUDIO_DISK_OUTPUT_FILE="$work/audio.raw"
"$work/program/keld" > "$work/keld.log" 2>&1 &
keld_pid=$!
wait_for_game_window "$keld_pid" "$work/keld.log" 300

rss() { awk '/VmRSS/ {print $2}' "/proc/$keld_pid/status"; }
# Space and Enter start games and answer questions; the arrows, Ctrl and Alt play. Esc is
# left out: its question would wait for an answer the random keys rarely give.
keys=(space Return Up Down Left Right Control_L Alt_L Prior Next Home End F11 F9 F8 y n)
RANDOM=$$
end=$((SECONDS + seconds))
settled_rss="" most_rss=0
while [ $SECONDS -lt $end ]; do
  alive "$keld_pid" || fail "keld ended on its own"
  if [ $((RANDOM % 25)) = 0 ]; then
    # Another window takes the keyboard for a moment.
    xdotool windowminimize "$window" 2> /dev/null
    sleep 0.2
  fi
  xdotool windowactivate "$window" > /dev/null 2>&1 || xdotool windowfocus "$window" 2> /dev/null
  key=${keys[$((RANDOM % ${#keys[@]}))]}
  xdotool keydown "$key"
  sleep "0.$((RANDOM % 4))"
  xdotool keyup "$key"
  now=$(rss)
  [ -n "$now" ] && [ "$now" -gt "$most_rss" ] && most_rss=$now
  # The RSS after the first quarter, once SDL, the driver and the assets are in.
  [ -z "$settled_rss" ] && [ $((end - SECONDS)) -le $((seconds * 3 / 4)) ] && settled_rss=$most_rss
done
final_rss=$(rss)
echo "RSS: ${settled_rss:-?} kB after the first quarter, $most_rss kB at most, $final_rss kB at the end"
# Flat: the peak stays within a tenth of what it was after the first quarter, or within 8 MB
# where that is more: presenting through the window surface, a full screen's surface of the
# virtual display (5 MB at 1280x1024) comes and goes with F11 on a program of 20 MB.
slack=$((settled_rss / 10))
[ "$slack" -lt 8192 ] && slack=8192
[ -n "$settled_rss" ] && [ "$most_rss" -le $((settled_rss + slack)) ] ||
  fail "the RSS grew from ${settled_rss:-?} kB to $most_rss kB"

kill -0 "$wm_pid" 2> /dev/null || fail "the window manager ended"
wmctrl -c Grimwold
wait_for_keld_end "keld did not end within 10 seconds of being closed"
[ "$code" = 0 ] || fail "keld ended with code $code"
ini="$XDG_DATA_HOME/KeldPort/KELD/keld.ini"
[ -f "$ini" ] || fail "no keld.ini after closing"
echo "closed with code 0 after ${seconds} s; keld.ini: $(tr '\n' ' ' < "$ini")"
