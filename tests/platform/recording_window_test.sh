#!/usr/bin/env bash
# A recording made in the real window replays headless to exactly its end line. keld plays
# the sample Game with --record on a virtual X display while xdotool starts a game, walks,
# jumps, fires and presses F11, F9, F10 (a key of the game's) and Print Screen (the
# screenshot, which saves a PNG and is not recorded); the window is closed through the window manager, and
# `keld-tool play --replay` of the file must print the end line's values. Then the same for a
# session that the game's own quit key ends, and that session played back in the window.
# Usage: recording_window_test.sh <keld> <keld-tool> [SECONDS of play, default 12] [KEEP folder]
# KEEP, when given, receives both recordings. Exits 77 (skipped) when a tool is missing.
set -uo pipefail

keld=${1:?usage: recording_window_test.sh <keld> <keld-tool> [seconds] [keep folder]}
keld_tool=${2:?usage: recording_window_test.sh <keld> <keld-tool> [seconds] [keep folder]}
seconds=${3:-12}
keep=${4:-}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools Xvfb xdotool xprop jwm wmctrl

make_work recording-test

"$keld_tool" sample-data "$work/sample" > "$work/tool.log" 2>&1 ||
  fail "keld-tool sample-data failed: $(cat "$work/tool.log")"
open_display "$work"
open_window_manager "$work"

window=""
start_keld() { # recording file
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
    "$keld" "$work/sample" --record "$1" > "$work/keld.log" 2>&1 &
  keld_pid=$!
  wait_for_game_window "$keld_pid" "$work/keld.log" 150
  focus_window "$window"
  sleep 1
}
# Keys go through XTEST to the focused window, as a player's do.
hold() { focus_window "$window"; xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; }
tap() { focus_window "$window"; xdotool key --clearmodifiers "$1"; sleep "${2:-0.3}"; }
wait_for_end() { # what ended it
  wait_for_keld_end "keld did not end within 10 seconds $1"
  [ "$code" = 0 ] || fail "keld ended with exit code $code: $(cat "$work/keld.log")"
}
# The replay must print the end line's values, one "name value" a line.
check_replay() { # recording, what it was
  local recording=$1 what=$2 expected
  expected=$(tail -n 1 "$recording" | awk '$1 == "end" { for (i = 2; i < NF; i += 2) print $i " " $(i + 1) }')
  [ -n "$expected" ] || fail "$what: the recording has no end line: $(tail -n 3 "$recording")"
  "$keld_tool" play "$work/sample" --replay "$recording" > "$work/replay.out" 2> "$work/replay.err" ||
    fail "$what: the replay failed: $(cat "$work/replay.err")"
  [ "$(cat "$work/replay.out")" = "$expected" ] ||
    fail "$what: the replay printed $(tr '\n' ' ' < "$work/replay.out"), the end line says $(tail -n 1 "$recording")"
  echo "$what: $(stat -c %s "$recording") bytes, $(($(wc -l < "$recording") - 5)) events; the replay printed"
  sed 's/^/  /' "$work/replay.out"
  [ -n "$keep" ] && mkdir -p "$keep" && cp "$recording" "$keep/"
}

# 1. Played for a while, closed by the window manager.
start_keld "$work/closed.recording"
tap space 4 # starts a game; the level comes in
tap F11 1
tap F11 1
tap F9 0.5
tap F10 0.3
tap Print 0.5
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ] && alive "$keld_pid"; do
  hold Right 1.2
  tap space 0.2
  hold Right 0.6
  tap x 0.3
  hold Left 0.8
  tap z 0.4
  tap x 0.2
done
tap F9 0.5
alive "$keld_pid" || fail "keld ended while playing: $(cat "$work/keld.log")"
wmctrl -c Grimwold
wait_for_end "of being closed"
check_replay "$work/closed.recording" "closed window"
# F10 reaches the game like any of its keys; Print Screen is the program's alone.
grep -qx '[0-9]* down 68' "$work/closed.recording" && grep -qx '[0-9]* up 68' "$work/closed.recording" ||
  fail "closed window: F10 is not in the recording as down 68 and up 68"
shots=("$XDG_DATA_HOME"/KeldPort/KELD/screenshots/*.png)
[ -f "${shots[0]}" ] || fail "closed window: Print Screen saved no PNG in $XDG_DATA_HOME/KeldPort/KELD/screenshots"
echo "closed window: F10 recorded as $(grep -x '[0-9]* \(down\|up\) 68' "$work/closed.recording" | tr '\n' ' ')"
echo "closed window: Print Screen saved $(basename "${shots[0]}") ($(stat -c %s "${shots[0]}") bytes)"
[ -n "$keep" ] && cp "${shots[0]}" "$keep/"

# 2. Ended by the game's own quit key: Esc asks, y answers. The question clears the
# keyboard as it opens, so a y typed too early is lost and the next Esc answers no.
start_keld "$work/quit-key.recording"
tap space 4
hold Right 1
tap x 0.5
for attempt in 1 2 3 4 5; do
  alive "$keld_pid" || break
  tap Escape 0.5
  tap y 0
  wait_while_alive "$keld_pid" 30 && break
done
wait_for_end "of the quit key"
check_replay "$work/quit-key.recording" "quit key"
grep -q ' quit 1 ' "$work/quit-key.recording" || fail "quit key: the end line does not say the game quit"

# 3. The quit-key session played back in the window: the player's keys change nothing, and
# the program ends by itself with the recording.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$keld" "$work/sample" --playback "$work/quit-key.recording" > "$work/keld.log" 2>&1 &
keld_pid=$!
window=$(wait_for_window Grimwold "$keld_pid" 150) ||
  fail "playback: no window titled Grimwold appeared: $(cat "$work/keld.log")"
tap Escape 0.3
ticks=$(awk '$1 == "end" { print $3 }' "$work/quit-key.recording")
wait_while_alive "$keld_pid" $(((ticks / 70 + 20) * 10))
wait_for_end "of the recording's end"
echo "playback: ended by itself with exit code 0 after the recording's $ticks ticks"
