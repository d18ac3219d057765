# Sourced by every test and script that runs a program on a virtual X display: how they
# wait, the display, the window manager, the game's window and screenshots (failure, skip
# and the work folder from script_lib.sh).

source "$(dirname "${BASH_SOURCE[0]}")/script_lib.sh"
# At the end of make_work's folder: the programs a test started on the display.
work_cleanup=stop_display_programs

# A process that has ended but was not yet waited for still answers kill -0.
alive() { local state; state=$(ps -o stat= -p "$1" 2> /dev/null) && [[ $state != Z* ]]; }

# need_tools TOOL...: skips the test when one of them is not installed.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
  done
}

# retry TRIES COMMAND...: runs the command every fifth of a second until it succeeds.
retry() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}

# wait_while_alive PID TRIES: looks every tenth of a second until the process has ended;
# returns 1 when it still runs after TRIES looks.
wait_while_alive() {
  local pid=$1 tries=$2
  for _ in $(seq "$tries"); do
    alive "$pid" || return 0
    sleep 0.1
  done
  ! alive "$pid"
}

# wait_for_exit PID TRIES: wait_while_alive, then sets exit_code to the process's exit code.
wait_for_exit() {
  wait_while_alive "$1" "$2" || return 1
  wait "$1"
  exit_code=$?
}

# wait_for_keld_end MESSAGE: waits up to 10 seconds for the program keld_pid to end, then
# sets code to its exit code and clears keld_pid; fails with MESSAGE when it runs on.
wait_for_keld_end() {
  wait_for_exit "$keld_pid" 100 || fail "$1"
  code=$exit_code
  keld_pid=""
}

# start_virtual_display FOLDER [SCREEN]: starts Xvfb on a display number it picks itself,
# sets DISPLAY and xvfb_pid. Returns 1, with the server's log in FOLDER/xvfb.log, when it
# cannot start.
#
# -noreset: by default the server resets itself whenever its last client disconnects, and
# a client that connects during that reset is dropped ("could not open display"). The
# tests connect and disconnect short-lived clients (xprop, xdotool, a first keld) right
# before the next one, so without it about one start in a hundred failed.
start_virtual_display() {
  local folder=$1 screen=${2:-1024x768x24}
  rm -f "$folder/display"
  exec 3> "$folder/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset > "$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  # Up to 30 s: on a loaded machine the server's start-up (keymap compilation) is slow.
  for _ in $(seq 300); do
    [ -s "$folder/display" ] && break
    # An ended server not yet waited for is a zombie, which kill -0 still finds.
    [[ $(ps -o stat= -p "$xvfb_pid" 2> /dev/null) == [^Z]* ]] || return 1
    sleep 0.1
  done
  [ -s "$folder/display" ] || return 1
  export DISPLAY=":$(head -n 1 "$folder/display")"
}

stop_virtual_display() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
  xvfb_pid=""
}

# open_display FOLDER: a virtual display large enough for the 960×720 window; fails
# without one.
open_display() {
  start_virtual_display "$1" 1280x1024x24 || fail "Xvfb did not start: $(cat "$1/xvfb.log")"
}

# start_window_manager FOLDER: starts jwm on the display, which does what a desktop does
# (full screen, closing a window) and announces itself on the root window once it runs;
# sets wm_pid. Returns 1, with its log in FOLDER/jwm.log, when it does not come up.
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
start_window_manager() {
  local folder=$1
  HOME="$folder" jwm > "$folder/jwm.log" 2>&1 &
  wm_pid=$!
  retry 50 window_manager_running
}

# open_window_manager FOLDER: start_window_manager, failing when it does not come up.
open_window_manager() {
  start_window_manager "$1" || fail "the window manager did not start: $(cat "$1/jwm.log")"
}

# stop_display_programs: ends keld_pid, wm_pid and the display, whichever were started.
stop_display_programs() {
  [ -n "${keld_pid:-}" ] && kill -KILL "$keld_pid" 2> /dev/null
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2> /dev/null
  stop_virtual_display
}

# wait_for_window TITLE PID TRIES: prints the id of the first shown window titled exactly TITLE,
# looking every tenth of a second. Returns 1 when the process PID ends first (an ended
# process not yet waited for counts as ended) or TRIES looks find nothing.
wait_for_window() {
  local title=$1 pid=$2 tries=$3 found state
  for _ in $(seq "$tries"); do
    found=$(xdotool search --onlyvisible --name "^$title\$" 2> /dev/null | head -n 1)
    if [ -n "$found" ]; then
      echo "$found"
      return 0
    fi
    state=$(ps -o stat= -p "$pid" 2> /dev/null) && [[ $state != Z* ]] || return 1
    sleep 0.1
  done
  return 1
}

# wait_for_game_window PID LOG TRIES: sets window to the first window titled Grimwold;
# fails with the program's log when the process ends first or none comes.
wait_for_game_window() {
  window=$(wait_for_window Grimwold "$1" "$3") ||
    fail "no window titled Grimwold appeared: $(cat "$2")"
}

# focus_window WINDOW: gives it the keyboard, as a player's click does.
focus_window() {
  xdotool windowactivate --sync "$1" > /dev/null 2>&1 || xdotool windowfocus --sync "$1"
}

# window_picture WINDOW: the window's picture as a PNM image on standard output. Read
# from the root window, whose visual netpbm understands, where a window of its own may
# have a 32-bit one with alpha that it reads wrongly.
window_picture() {
  local geometry left top width height
  geometry=$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  read -r left top width height <<< "$geometry"
  xwd -silent -root | xwdtopnm 2> /dev/null | pamcut -left "$left" -top "$top" -width "$width" -height "$height"
}

# take_screenshot WINDOW FILE: a PNG of the window for a person to look at; none, with a
# note, when a tool for it is missing.
take_screenshot() {
  local tool
  for tool in xwd xwininfo xwdtopnm pamcut pnmtopng; do
    command -v "$tool" > /dev/null || { echo "note: $tool is missing, no screenshot was taken"; return 0; }
  done
  mkdir -p "$(dirname "$2")"
  window_picture "$1" | pnmtopng > "$2" 2> /dev/null && echo "screenshot: $2"
}
