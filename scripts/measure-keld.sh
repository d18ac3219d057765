#!/usr/bin/env bash
# Measures the game program from outside, the way a player runs it, on a virtual X display
# with a window manager and the sample game: the time from start to the first frame shown
# (the first start, which extracts the Assets, and a later one), then a few play sessions
# with the CPU time of each thread, the frames presented and the peak RSS, walking and
# then standing, with the machine's load average beside each.
# Usage: measure-keld.sh <keld> <keld-tool> [SECONDS per session] [SESSIONS]
#   SDL_RENDER_DRIVER chooses the renderer as usual (opengl when unset).
#   KELD_PRESENTERS: the values of keld.ini's "presenter" that the sessions take in turn
#   (default "renderer window": SDL's renderer, then the window surface).
#   Needs Xvfb, jwm, xdotool and perf (run as root: the frames are counted with probes on
#   SDL_RenderPresent and SDL_UpdateWindowSurface). The machine may be shared: compare
#   sessions and take the least.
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
  for event in $probe ${surface_probe:-} ${pass_probe:-} ${shown_probe:-} ${surface_shown_probe:-}; do
    perf probe -q -d "$event" 2> /dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/program" "$work/home" "$work/data"
cp "$keld" "$work/program/keld"
"$keld_tool" sample-data "$work/program/Game" > /dev/null || fail "no sample data"
export HOME="$work/home" XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk
# The disk driver writes nowhere (SDL2 and SDL3 name the setting differently).
export SDL_DISKAUDIOFILE=/dev/null SDL_AUDIO_DISK_OUTPUT_FILE=/dev/null SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-opengl}

# The probes go where SDL's two ways of showing a picture are: in the program when SDL is
# linked in, else in the SDL library it loads. A static SDL carries no debug information,
# so there a probe goes on the address.
where=$work/program/keld
address_of() { nm "$work/program/keld" 2> /dev/null | awk -v name="$1" '$2 == "T" && $3 == name {print "0x" $1; exit}'; }
present=$(address_of SDL_RenderPresent)
update=$(address_of SDL_UpdateWindowSurface)
if [ -z "$present" ]; then
  where=$(ldd "$where" | awk '/libSDL[23]/ {print $3; exit}')
  present=SDL_RenderPresent
  update=SDL_UpdateWindowSurface
fi
[ -n "$where" ] && [ -n "$update" ] || fail "no SDL_RenderPresent in keld or its SDL library"
# add_probe NAME SPEC FILE: a probe of its own name (runs side by side do not share one).
add_probe() {
  perf probe --no-demangle -x "$3" "$1$$=$2" 2>&1 | awk -v name="$1" '$0 ~ "^[[:space:]]+[a-zA-Z_0-9]+:" name {print $1; exit}'
}
probe=$(add_probe keldpresent "$present" "$where")
surface_probe=$(add_probe keldupdate "$update" "$where")
[ -n "$probe" ] && [ -n "$surface_probe" ] || fail "perf could not add the probes on SDL's presents in $where"
# For the input latency: the start of each pass (events are read first) and the return of
# its present (the frame is shown).
pass_probe=$(add_probe keldpass _ZN4keld8MainLoop8run_passEv "$work/program/keld")
shown_probe=$(add_probe keldshown "$present%return" "$where")
surface_shown_probe=$(add_probe keldupdated "$update%return" "$where")
[ -n "$pass_probe" ] && [ -n "$shown_probe" ] && [ -n "$surface_shown_probe" ] ||
  fail "perf could not add the probes for the latency"
presents_events=(-e "$probe" -e "$surface_probe")
read -r -a presenters <<< "${KELD_PRESENTERS:-renderer window}"
settings_file=$XDG_DATA_HOME/KeldPort/KELD/keld.ini
use_presenter() {
  mkdir -p "${settings_file%/*}"
  printf 'fullscreen=0\nsquare_pixels=0\nsoft_sound=0\npresenter=%s\n' "$1" > "$settings_file"
}
load_average() { cut -d' ' -f1 /proc/loadavg; }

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
  perf record -q -k CLOCK_MONOTONIC -e sched:sched_process_exec "${presents_events[@]}" -o "$work/start.data" \
    -- "$work/program/keld" > "$work/keld.log" 2>&1 &
  keld_pid=$!
  wait_for_window Grimwold "$keld_pid" 300 > /dev/null || fail "no window"
  sleep 2
  close_keld
  perf script -i "$work/start.data" -F time,event 2> /dev/null |
    awk '/sched_process_exec/ && !start {start = $1 + 0} /keldpresent|keldupdate/ && start {
           printf "%.0f ms\n", ($1 - start) * 1000; exit }'
}
use_presenter "${presenters[0]}"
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

# measure_phase NAME: the CPU of each thread, the presents and the load over $seconds, the
# keys of the session's phase pressed meanwhile by the caller.
measure_phase() {
  thread_times "$keld_pid" > "$work/before"
  begin=$(date +%s.%N)
  presents=$(perf stat -x, "${presents_events[@]}" -p "$keld_pid" -- sleep "$seconds" 2>&1 |
    awk -F, '/keldpresent|keldupdate/ {sum += $1} END {print sum + 0}')
  finish=$(date +%s.%N)
  thread_times "$keld_pid" > "$work/after"
  # The main thread has the process's id; the game thread is the other one named keld.
  awk -v pid="$keld_pid" -v hz="$hz" -v begin="$begin" -v finish="$finish" -v presents="$presents" \
    -v seconds="$seconds" -v phase="$1" -v load="$(load_average)" '
    NR == FNR { before[$1] = $3; next }
    { used = ($3 - before[$1]) / hz; total += used
      # A pool of numbered threads (llvmpipe-0, llvmpipe-1, ...) counts as one.
      name = $2; sub(/-[0-9]+$/, "", name)
      label = ($1 == pid) ? "main" : (name == "keld" ? "game" : name); share[label] += used }
    END {
      elapsed = finish - begin
      printf "  %s: %.1f s, CPU %.1f %% of one core (", phase, elapsed, 100 * total / elapsed
      sep = ""
      for (label in share) if (share[label] > 0) { printf "%s%s %.1f %%", sep, label, 100 * share[label] / elapsed; sep = ", " }
      per = presents > 0 ? sprintf("%.2f ms", 1000 * total / (presents * elapsed / seconds)) : "-"
      printf "), %.1f presents/s, %s of CPU per present; load average %s\n", presents / seconds, per, load
    }' "$work/before" "$work/after"
}

for session in $(seq "$sessions"); do
  presenter=${presenters[$(((session - 1) % ${#presenters[@]}))]}
  use_presenter "$presenter"
  "$work/program/keld" > "$work/keld.log" 2>&1 &
  keld_pid=$!
  window=$(wait_for_window Grimwold "$keld_pid" 100) || fail "no window"
  xdotool windowactivate --sync "$window" > /dev/null 2>&1 || xdotool windowfocus --sync "$window"
  sleep 3 # the title
  xdotool keydown space
  sleep 0.2
  xdotool keyup space
  sleep 4 # the introduction; then the level plays
  echo "session $session, presenter=$presenter: $(head -n 1 "$work/keld.log")"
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
  measure_phase walking
  wait "$keys_pid"
  # From the start of a pass, where a waiting key event is read and its tick runs, to
  # the return of that pass's present.
  perf record -q -e "$pass_probe" -e "$shown_probe" -e "$surface_shown_probe" -p "$keld_pid" \
    -o "$work/latency.data" -- sleep 3 2> /dev/null
  latency=$(perf script -i "$work/latency.data" -F time,event 2> /dev/null | awk '
    /keldpass/ { start = $1 + 0; next }
    /keldshown|keldupdated/ && start { d = ($1 - start) * 1000; sum += d; n++; if (d > most) most = d; start = 0 }
    END { if (n) printf "pass start to frame shown %.1f ms mean, %.1f ms most (%d passes)", sum / n, most, n }')
  measure_phase standing
  peak=$(awk '/VmHWM/ {print $2, $3}' "/proc/$keld_pid/status")
  close_keld
  echo "  peak RSS $peak; $latency"
done
