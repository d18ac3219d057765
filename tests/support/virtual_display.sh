# Sourced by the tests that need an X display.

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
