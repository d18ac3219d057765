#!/usr/bin/env bash
# FIFOs where the programs expect a file of the player's: nothing waits for a writer that
# never comes. A Game file that is a FIFO is "cannot open" in the check; a manifest that is
# one is an Assets folder to extract again; a keld.ini or CTLPANEL.GW2 that is one gives
# the defaults, and keld stays stoppable.
# Usage: special_files_test.sh <keld-tool> <keld>
set -uo pipefail

keld_tool=${1:?usage: special_files_test.sh <keld-tool> <keld>}
keld=${2:?usage: special_files_test.sh <keld-tool> <keld>}
source "$(dirname "$0")/fault_lib.sh"
make_work special-files
"$keld_tool" sample-data "$work/sample" > /dev/null || fail "sample-data failed"

# bounded SECONDS COMMAND...: the command's output; fails when it is still running then.
bounded() {
  local seconds=$1
  shift
  timeout -s KILL "$seconds" "$@"
  local status=$?
  [ "$status" = 137 ] && fail "still waiting after $seconds s: $*"
  return "$status"
}

expect() { [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"; }

# keld-tool's checks and play.
cp -r "$work/sample" "$work/Game"
rm "$work/Game/EGATILES.GW2"
mkfifo "$work/Game/EGATILES.GW2"
expect "check-game with a FIFO" "The game files are not usable: cannot open $work/Game/EGATILES.GW2" \
  "$(bounded 20 "$keld_tool" check-game "$work/Game")"
mkdir "$work/Assets"
mkfifo "$work/Assets/MANIFEST.TXT"
expect "check-assets with a FIFO" "Assets have not been extracted yet." \
  "$(bounded 20 "$keld_tool" check-assets "$work/Assets")"
mkfifo "$work/CTLPANEL.GW2"
bounded 60 "$keld_tool" play "$work/sample" --ticks 10 --control-panel "$work/CTLPANEL.GW2" > "$work/play.txt" ||
  fail "play with a FIFO control panel failed: $(cat "$work/play.txt")"
echo "keld-tool: check-game, check-assets and play --control-panel end with a FIFO in place"

# The game program: a FIFO in the Game folder is said, the others give way to defaults.
install_keld "$work/base"
cp -r "$work/Game" "$work/base/Game"
run_keld "$work/base" 100
expect "keld's exit code with a FIFO game file" 1 "$code"
grep -q "cannot open $work/base/Game/EGATILES.GW2" "$keld_log" || fail "keld did not name the FIFO: $(cat "$keld_log")"

rm -rf "$work/base/Game"
cp -r "$work/sample" "$work/base/Game"
mkdir -p "$work/base/Assets" "$preference"
mkfifo "$work/base/Assets/MANIFEST.TXT" "$preference/keld.ini" "$preference/CTLPANEL.GW2"
run_keld "$work/base" 100
expect "keld's exit code with FIFOs for the manifest, keld.ini and CTLPANEL.GW2" 0 "$code"
expect "check-assets after keld's start" "Assets ready." "$("$keld_tool" check-assets "$work/base/Assets")"
echo "keld: a FIFO game file is named; FIFOs for the manifest, keld.ini and CTLPANEL.GW2 are no wait"
