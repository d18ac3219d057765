# Shared by the window tests, sourced after `work` names the test's own folder.

skip() { echo "SKIPPED: $*"; exit 77; }
# A process that has ended but was not yet waited for still answers kill -0.
alive() { local state; state=$(ps -o stat= -p "$1" 2> /dev/null) && [[ $state != Z* ]]; }

# Skips the test unless every named tool is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
  done
}

# Starts Xvfb on a free display and exports DISPLAY; sets xvfb_pid for the clean-up.
start_virtual_display() {
  # Xvfb picks a free display number itself and writes it to the given descriptor.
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
}
