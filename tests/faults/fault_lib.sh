# Shared by the fault tests: the game program started as a player starts it (beside its
# Game folder) without a display, mounts and full disks. Failure, skip and the work folder
# come from tests/support/script_lib.sh.

source "$(dirname "${BASH_SOURCE[0]}")/../support/script_lib.sh"

# At exit: the game program, when it still runs, and what a script added to extra_cleanup.
keld_pid=""
work_cleanup=stop_fault_programs
stop_fault_programs() {
  [ -n "${keld_pid:-}" ] && kill -KILL "$keld_pid" 2> /dev/null
  [ -n "${extra_cleanup:-}" ] && eval "$extra_cleanup"
  true
}

# install_keld BASE: a copy of the game program in BASE, where it looks for Game and Assets.
install_keld() {
  mkdir -p "$1"
  cp "$keld" "$1/keld"
}

# run_keld BASE [tenths] [arguments...]: starts BASE/keld with the arguments and without
# a display (its messages then go to standard error). When it does not end by itself, it
# is closed as a window manager would close it (SIGTERM, which SDL turns into the quit
# event) once it plays: the renderer's and the game's threads run, so start-up is over.
# `tenths` (default 100) bounds the wait for that, in tenths of a second. The array keld_prefix, when set, is a
# command that runs it (as another user, say). Sets code to the exit code and keld_log to
# what it printed.
run_keld() {
  local base=$1 tenths=${2:-100}
  shift $(($# < 2 ? $# : 2))
  keld_log="$work/keld.log"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ${keld_prefix[@]+"${keld_prefix[@]}"} "$base/keld" "$@" \
    > "$keld_log" 2>&1 &
  keld_pid=$!
  local waited=0 threads
  while kill -0 "$keld_pid" 2> /dev/null && [ "$waited" -lt "$tenths" ]; do
    threads=("/proc/$keld_pid/task/"*)
    [ "${#threads[@]}" -ge 3 ] && break
    sleep 0.1
    waited=$((waited + 1))
  done
  sleep 0.2 # a few passes of the main loop
  kill -TERM "$keld_pid" 2> /dev/null
  wait "$keld_pid"
  code=$?
  # The line with which every start says how it presents is no message about the case.
  sed -i '/^keld: presenting through /d' "$keld_log"
  keld_pid=""
}

# Runs the rest of the calling script in a mount namespace of its own, where it may mount
# small file systems that vanish with it; skips where that is not allowed (not root).
private_mounts() {
  [ -n "${KELD_PRIVATE_MOUNTS:-}" ] && return
  [ "$(id -u)" = 0 ] || skip "mounting a test file system needs root"
  command -v unshare > /dev/null || skip "unshare is not installed"
  unshare -m --propagation private true 2> /dev/null || skip "no mount namespace may be made here"
  KELD_PRIVATE_MOUNTS=1 exec unshare -m --propagation private bash "$0" "$@"
}

# mount_tmpfs DIR SIZE: a small tmpfs at DIR (made), unmounted at exit.
mount_tmpfs() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=$2" tmpfs "$1" || skip "cannot mount a tmpfs"
  extra_cleanup="umount -l \"$1\" 2> /dev/null; ${extra_cleanup:-}"
}

# fill_disk DIR [BYTES]: fills the file system of DIR up to the last block, then gives
# BYTES (default 0) back.
fill_disk() {
  dd if=/dev/zero of="$1/.filler" bs=4096 status=none 2> /dev/null
  [ "${2:-0}" -gt 0 ] && truncate -s "-$2" "$1/.filler"
  true
}

# A digest of every file under a folder, to show that nothing in it changed.
digest_of() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha1sum) | sha1sum; }
