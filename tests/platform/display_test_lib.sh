# Shared by the tests that start the game program on a virtual X display; sourced.

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
# A process that has ended but was not yet waited for still answers kill -0.
alive() { local state; state=$(ps -o stat= -p "$1" 2> /dev/null) && [[ $state != Z* ]]; }

# start_virtual_display FOLDER: starts Xvfb, sets xvfb_pid and exports DISPLAY.
start_virtual_display() {
  local folder=$1
  # Xvfb picks a free display number itself and writes it to the given descriptor.
  exec 3> "$folder/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > "$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    sleep 0.1
  done
  [ -s "$folder/display" ] || fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$folder/display")"
}

# wait_for_window PID LOG TRIES: sets window to the first window titled Grimwold,
# looking every tenth of a second; fails when the process ends first or none comes.
wait_for_window() {
  local pid=$1 log=$2 tries=$3
  window=""
  for _ in $(seq "$tries"); do
    window=$(xdotool search --name '^Grimwold$' 2> /dev/null | head -n 1)
    [ -n "$window" ] && return 0
    alive "$pid" || fail "the program ended before its window appeared: $(cat "$log")"
    sleep 0.1
  done
  fail "no window titled Grimwold appeared"
}

# take_screenshot WINDOW FILE: a PNG of the window for a person to look at.
take_screenshot() {
  if command -v xwd > /dev/null && command -v convert > /dev/null; then
    mkdir -p "$(dirname "$2")"
    xwd -silent -id "$1" | convert xwd:- "$2" && echo "screenshot: $2"
  else
    echo "note: xwd or ImageMagick's convert is missing, no screenshot was taken"
  fi
}
