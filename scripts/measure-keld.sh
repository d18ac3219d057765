#!/usr/bin/env bash
# Measures the game program from outside, the way a player runs it, on a virtual X display
# with a window manager and the sample game: the time from start to the first frame shown
# (the first start, which extracts the Assets, and a later one), then a few play sessions
# with the CPU time of each thread, the frames presented and the peak RSS.
# Usage: measure-keld.sh <keld> <keld-tool> [SECONDS per session] [SESSIONS]
#   SDL_RENDER_DRIVER chooses the renderer as usual (opengl when unset).
#   Needs Xvfb, jwm, xdotool and perf (run as root: the frames are counted with a probe on
#   SDL_RenderPresent). The machine may be shared: compare sessions and take the least.
set -uo pipefail

keld=$(realpath "${1:?usage: measure-keld.sh <keld> <keld-tool> [SECONDS] [SESSIONS]}")
keld_tool=$(realpath "${2:?usage: measure-keld.sh <keld> <keld-tool> [SECONDS] [SESSIONS]}")
seconds=${3:-20}
sessions=${4:-3}
source "$(dirname "$0")/../tests/support/virtual_display.sh"
for tool in Xvfb jwm xdotool wmctrl perf; do
  command -v "$tool" > /dev/null || fail "$tool is not installed"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-measure.XXXXXX")
xvfb_pid="" wm_pid="" keld_pid="" probe=""
cleanup() {
  [ -n "$keld_pid" ] && kill -KILL "$keld_pid" 2> /dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2> /dev/null
  stop_virtual_display
  for event in $probe ${pass_probe:-} ${shown_probe:-}; do perf probe -q -d "$event" 2> /dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program" "$work/home" "$work/data"
cp "$keld" "$work/program/keld"
"$keld_tool" sample-data "$work/program/Game" > /dev/null || fail "no sample data"
export HOME="$work/home" XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk
# The disk driver writes nowhere (SDL2 and SDL3 name the setting differently).
export SDL_DISKAUDIOFILE=/dev/null SDL_AUDIO_DISK_OUTPUT_FILE=/dev/null SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-opengl}

# The probe goes where SDL_RenderPresent is: in the program when SDL is linked in, else in
# the SDL library it loads.
# A static SDL carries no debug information, so there the probe goes on the address.
where=$work/program/keld
present=$(nm "$where" 2> /dev/null | awk '$2 == "T" && $3 == "SDL_RenderPresent" {print "0x" $1; exit}')
if [ -z "$present" ]; then
  where=$(ldd "$where" | awk '/libSDL[23]/ {print $3; exit}')
  present=SDL_RenderPresent
fi
[ -n "$where" ] || fail "no SDL_RenderPresent in keld or its SDL library"
# A name of its own, so that runs side by side do not share one.
probe=$(perf probe -x "$where" "keldpresent$$=$present" 2>&1 |
  awk '/^[[:space:]]+[a-zA-Z_0-9]+:keldpresent/ {print $1; exit}')
[ -n "$probe" ] || fail "perf could not add a probe on SDL_RenderPresent in $where"
# For the input latency: the start of each pass (events are read first) and the return of
# its present (the frame is shown).
pass_probe=$(perf probe --no-demangle -x "$work/program/keld" "keldpass$$=_ZN4keld8MainLoop8run_passEv" 2>&1 |
  awk '/^[[:space:]]+[a-zA-Z_0-9]+:keldpass/ {print $1; exit}')
shown_probe=$(perf probe -x "$where" "keldshown$$=$present%return" 2>&1 |
  awk '/^[[:space:]]+[a-zA-Z_0-9]+:keldshown/ {print $1; exit}')
[ -n "$pass_probe" ] && [ -n "$shown_probe" ] || fail "perf could not add the probes for the latency"

start_virtual_display "$work" 1280x1024x24 || fail "Xvfb did not start"
start_window_manager "$work" || fail "the window manager did not start"
echo "renderer: $SDL_RENDER_DRIVER, SDL from $where"

close_keld() {
  # Closed through the window manager, as a player closes it; one that has gone is started again.
  kill -0 "$wm_pid" 2> /dev/null || { echo "(the window manager had ended)"; start_window_manager "$work"; }
  wmctrl -c Grimwold
  for _ in $(seq 100); do
    kill -0 "$keld_pid" 2> /dev/null || break
    sleep 0.1
  done
  kill -0 "$keld_pid" 2> /dev/null && fail "keld did not end within 10 seconds of being closed"
  wait "$keld_pid"
  local code=$?
  keld_pid=""
  [ "$code" = 0 ] || fail "keld ended with code $code"
}

# Start to first frame: the time from the program's exec to its first present.
first_frame() {
  perf record -q -k CLOCK_MONOTONIC -e sched:sched_process_exec -e "$probe" -o "$work/start.data" \
    -- "$work/program/keld" > "$work/keld.log" 2>&1 &
  keld_pid=$!
  wait_for_window Grimwold "$keld_pid" 300 > /dev/null || fail "no window"
  sleep 2
  close_keld
  perf script -i "$work/start.data" -F time,event 2> /dev/null |
    awk '/sched_process_exec/ && !start {start = $1 + 0} /keldpresent/ && start {
           printf "%.0f ms\n", ($1 - start) * 1000; exit }'
}
echo "start to first frame, first start (extracts the Assets): $(first_frame)"
[ -d "$work/program/Assets" ] || fail "the first start made no Assets folder"
echo "start to first frame, later start: $(first_frame)"
echo "start to first frame, later start: $(first_frame)"

# CPU time in clock ticks of each thread: tid, name, utime + stime.
thread_times() {
  for task in /proc/"$1"/task/*; do
    local tid=${task##*/} stat
    stat=$(cat "$task/stat" 2> /dev/null) || continue
    local name=${stat#*(}
    name=${name%%)*}
    local rest=${stat##*) }
    # shellcheck disable=SC2086
    set -- $rest
    echo "$tid $name $((${12} + ${13}))"
  done
}
hz=$(getconf CLK_TCK)

for session in $(seq "$sessions"); do
  "$work/program/keld" > "$work/keld.log" 2>&1 &
  keld_pid=$!
  window=$(wait_for_window Grimwold "$keld_pid" 100) || fail "no window"
  xdotool windowactivate --sync "$window" > /dev/null 2>&1 || xdotool windowfocus --sync "$window"
  sleep 3 # the title
  xdotool keydown space
  sleep 0.2
  xdotool keyup space
  sleep 4 # the introduction; then the level plays
  thread_times "$keld_pid" > "$work/before"
  begin=$(date +%s.%N)
  # Walk right and left and jump while the presents are counted.
  (
    end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ]; do
      for key in Right Left; do
        xdotool keydown "$key"
        sleep 1
        xdotool key Up
        xdotool keyup "$key"
      done
    done
  ) &
  keys_pid=$!
  presents=$(perf stat -x, -e "$probe" -p "$keld_pid" -- sleep "$seconds" 2>&1 | awk -F, '/keldpresent/ {print $1}')
  wait "$keys_pid"
  # From the start of a pass, where a waiting key event is read and its tick runs, to
  # the return of that pass's present.
  perf record -q -e "$pass_probe" -e "$shown_probe" -p "$keld_pid" -o "$work/latency.data" -- sleep 3 2> /dev/null
  latency=$(perf script -i "$work/latency.data" -F time,event 2> /dev/null | awk '
    /keldpass/ { start = $1 + 0; next }
    /keldshown/ && start { d = ($1 - start) * 1000; sum += d; n++; if (d > most) most = d; start = 0 }
    END { if (n) printf "pass start to frame shown %.1f ms mean, %.1f ms most (%d passes)", sum / n, most, n }')
  finish=$(date +%s.%N)
  thread_times "$keld_pid" > "$work/after"
  peak=$(awk '/VmHWM/ {print $2, $3}' "/proc/$keld_pid/status")
  pid=$keld_pid
  close_keld
  # The main thread has the process's id; the game thread is the other one named keld.
  awk -v pid="$pid" -v hz="$hz" -v begin="$begin" -v finish="$finish" -v presents="$presents" \
    -v peak="$peak" -v session="$session" -v latency="$latency" -v seconds="$seconds" '
    NR == FNR { before[$1] = $3; next }
    { used = ($3 - before[$1]) / hz; total += used
      label = ($1 == pid) ? "main" : ($2 == "keld" ? "game" : $2); share[label] += used }
    END {
      elapsed = finish - begin
      printf "session %d: %.1f s, CPU %.1f %% of one core (", session, elapsed, 100 * total / elapsed
      sep = ""
      for (label in share) { printf "%s%s %.1f %%", sep, label, 100 * share[label] / elapsed; sep = ", " }
      printf "), %.1f presents/s, %.2f ms of CPU per present, peak RSS %s; %s\n", presents / seconds,
        1000 * total / (presents * elapsed / seconds), peak, latency
    }' "$work/before" "$work/after"
done
