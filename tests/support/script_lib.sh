# Sourced by every test script: how a script fails or skips, and its work folder.

skip() {
  echo "SKIPPED: $*"
  exit 77
}
# With fail_log naming a file, the file is shown after the reason.
fail() {
  echo "FAILED: $*" >&2
  [ -n "${fail_log:-}" ] && [ -f "$fail_log" ] && cat "$fail_log" >&2
  exit 1
}

# make_work NAME: sets work to a fresh folder, removed at exit after the function that
# work_cleanup names (the programs the script started). HOME and XDG_DATA_HOME lie inside
# it, so that the programs' own folders stay in the script's folder, and preference names
# the game program's preference folder there. Readable by every user, for scripts that run
# a program as another one.
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/keld-$1.XXXXXX")
  chmod 755 "$work"
  trap 'remove_work' EXIT
  export HOME="$work/home" XDG_DATA_HOME="$work/data"
  mkdir -p "$HOME" "$XDG_DATA_HOME"
  preference="$XDG_DATA_HOME/KeldPort/KELD"
  # KELD_TEST_PRESENTER=renderer or window: every keld of the script presents that way.
  if [ -n "${KELD_TEST_PRESENTER:-}" ]; then
    mkdir -p "$preference"
    printf 'presenter=%s\n' "$KELD_TEST_PRESENTER" > "$preference/keld.ini"
  fi
}
remove_work() {
  [ -n "${work_cleanup:-}" ] && "$work_cleanup"
  # Folders a script made unreadable or unwritable are removed too.
  chmod -R u+rwx "$work" 2> /dev/null
  rm -rf "$work"
}
