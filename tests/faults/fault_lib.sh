# Shared by the fault tests: a work folder, failure and skip, and the game program started
# as a player starts it (beside its Game folder) without a display.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}

# Makes $work, removed at exit, and points the programs' preference folder into it.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/keld-$1.XXXXXX")
  chmod 755 "$work"
  keld_pid=""
  trap 'cleanup_work' EXIT
  export HOME="$work/home" XDG_DATA_HOME="$work/data"
  mkdir -p "$HOME" "$XDG_DATA_HOME"
  preference="$XDG_DATA_HOME/KeldPort/KELD"
}
cleanup_work() {
  [ -n "${keld_pid:-}" ] && kill -KILL "$keld_pid" 2> /dev/null
  [ -n "${extra_cleanup:-}" ] && eval "$extra_cleanup"
  rm -rf "$work"
}

# install_keld BASE: a copy of the game program in BASE, where it looks for Game and Assets.
install_keld() {
  mkdir -p "$1"
  cp "$keld" "$1/keld"
}

# run_keld BASE [tenths] [command prefix...]: starts BASE/keld without a display (its
# messages then go to standard error), lets it run for `tenths` tenths of a second
# (default 15), then closes it as a window manager would (SIGTERM arrives as the quit
# event). Sets code to the exit code and keld_log to what it printed.
run_keld() {
  local base=$1 tenths=${2:-15}
  shift $(($# < 2 ? $# : 2))
  keld_log="$work/keld.log"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$@" "$base/keld" > "$keld_log" 2>&1 &
  keld_pid=$!
  local waited=0
  while kill -0 "$keld_pid" 2> /dev/null && [ "$waited" -lt "$tenths" ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -TERM "$keld_pid" 2> /dev/null
  wait "$keld_pid"
  code=$?
  keld_pid=""
}
