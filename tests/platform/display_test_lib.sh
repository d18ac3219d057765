# Shared by the tests that start the game program on a virtual X display; sourced.
source "$(dirname "${BASH_SOURCE[0]}")/../support/virtual_display.sh"

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
# A process that has ended but was not yet waited for still answers kill -0.
alive() { local state; state=$(ps -o stat= -p "$1" 2> /dev/null) && [[ $state != Z* ]]; }

# open_display FOLDER: a virtual display large enough for the 960×720 window.
open_display() {
  start_virtual_display "$1" 1280x1024x24 || fail "Xvfb did not start: $(cat "$1/xvfb.log")"
}

# wait_for_game_window PID LOG TRIES: sets window to the first window titled Grimwold;
# fails with the program's log when the process ends first or none comes.
wait_for_game_window() {
  window=$(wait_for_window Grimwold "$1" "$3") ||
    fail "no window titled Grimwold appeared: $(cat "$2")"
}

# take_screenshot WINDOW FILE: a PNG of the window for a person to look at. Read from
# the root window, whose visual netpbm understands, where a window of its own may have
# a 32-bit one with alpha that it reads wrongly.
take_screenshot() {
  local tool geometry
  for tool in xwd xwininfo xwdtopnm pamcut pnmtopng; do
    command -v "$tool" > /dev/null || { echo "note: $tool is missing, no screenshot was taken"; return 0; }
  done
  geometry=$(xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
  read -r left top width height <<< "$geometry"
  mkdir -p "$(dirname "$2")"
  xwd -silent -root | xwdtopnm 2> /dev/null |
    pamcut -left "$left" -top "$top" -width "$width" -height "$height" | pnmtopng > "$2" 2> /dev/null &&
    echo "screenshot: $2"
}
