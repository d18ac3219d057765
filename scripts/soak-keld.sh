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
fail() { echo "FAILED: $*"; [ -f "${work:-}/keld.log" ] && tail -n 20 "$work/keld.log"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
alive() { local state; state=$(ps -o stat= -p "$1" 2> /dev/null) && [[ $state != Z* ]]; }
source "$(dirname "$0")/../tests/support/virtual_display.sh"
for tool in Xvfb jwm xdotool wmctrl; do
  command -v "$tool" > /dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-soak.XXXXXX")
xvfb_pid="" wm_pid="" keld_pid=""
cleanup() {
  [ -n "$keld_pid" ] && kill -KILL "$keld_pid" 2> /dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program" "$work/home" "$work/data"
cp "$keld" "$work/program/keld"
"$keld_tool" sample-data "$work/program/Game" > /dev/null || fail "no sample data"
start_virtual_display "$work" 1280x1024x24 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
start_window_manager "$work" || fail "the window manager did not start: $(cat "$work/jwm.log")"

export HOME="$work/home" XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk
# SDL2 and SDL3 name the disk driver's file differently.
export SDL_DISKAUDIOFILE="$work/audio.raw" SDL_AUDIO_DISK_OUTPUT_FILE="$work/audio.raw"
"$work/program/keld" > "$work/keld.log" 2>&1 &
keld_pid=$!
window=$(wait_for_window Grimwold "$keld_pid" 300) || fail "no window titled Grimwold appeared"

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
# Flat: the peak stays within a tenth of what it was after the first quarter.
[ -n "$settled_rss" ] && [ "$most_rss" -le $((settled_rss + settled_rss / 10)) ] ||
  fail "the RSS grew from ${settled_rss:-?} kB to $most_rss kB"

kill -0 "$wm_pid" 2> /dev/null || fail "the window manager ended"
wmctrl -c Grimwold
for _ in $(seq 100); do
  alive "$keld_pid" || break
  sleep 0.1
done
alive "$keld_pid" && fail "keld did not end within 10 seconds of being closed"
wait "$keld_pid"
code=$?
keld_pid=""
[ "$code" = 0 ] || fail "keld ended with code $code"
ini="$XDG_DATA_HOME/KeldPort/KELD/keld.ini"
[ -f "$ini" ] || fail "no keld.ini after closing"
echo "closed with code 0 after ${seconds} s; keld.ini: $(tr '\n' ' ' < "$ini")"
