#!/usr/bin/env bash
# Kills the saving of keld.ini and of CTLPANEL.GW2 at random moments, many times
# (kill_during_save does the killing and checks the file after every kill), and the
# extraction of the Assets folder a tenth as often; then starts the programs as a player
# would on what the kills left: they read the files, save them again, and no temporary
# file stays beside them.
# Usage: kill_during_save.sh <kill_during_save> <keld-tool> <keld> <kills of each file>
set -uo pipefail

killer=${1:?usage: kill_during_save.sh <kill_during_save> <keld-tool> <keld> <kills>}
keld_tool=${2:?usage: kill_during_save.sh <kill_during_save> <keld-tool> <keld> <kills>}
keld=${3:?usage: kill_during_save.sh <kill_during_save> <keld-tool> <keld> <kills>}
kills=${4:?usage: kill_during_save.sh <kill_during_save> <keld-tool> <keld> <kills>}
source "$(dirname "$0")/fault_lib.sh"

make_work kill-during-save
"$keld_tool" sample-data "$work/base/Game" || fail "sample-data failed"
install_keld "$work/base"

"$killer" launcher-settings "$work/launcher" "$kills" || fail "keld.ini was torn by the launcher's save"
"$killer" settings "$preference" "$kills" || fail "keld.ini was torn"
"$killer" control-panel "$preference" "$kills" "$work/base/Game" || fail "CTLPANEL.GW2 was torn"

# The extraction killed at random moments, into a folder that was complete before: the
# Assets folder is then either complete or taken for not extracted, never for ready with
# files of two runs; the next start extracts again.
extraction_kills=$((kills / 10 + 5))
cut_short=0
"$keld_tool" extract "$work/base/Game" "$work/base/Assets" > /dev/null || fail "extract failed"
for ((n = 0; n < extraction_kills; ++n)); do
  "$keld_tool" extract "$work/base/Game" "$work/base/Assets" > /dev/null &
  extract_pid=$!
  sleep "0.$(printf '%02d' $((RANDOM % 100)))"
  kill -KILL "$extract_pid" 2> /dev/null
  wait "$extract_pid" 2> /dev/null
  check=$("$keld_tool" check-assets "$work/base/Assets")
  case $check in
    "Assets ready.") ;;
    "Assets have not been extracted yet.") cut_short=$((cut_short + 1)) ;;
    *) fail "after an extraction was killed check-assets said: $check" ;;
  esac
done
echo "extraction: $extraction_kills kills, $cut_short cut it short; check-assets said ready or not extracted, nothing else"

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }
settings_before=$(cat "$preference/keld.ini")
panel_before=$(hex_of "$preference/CTLPANEL.GW2")

# The game program starts on what the kills left (extracting its Assets again when the
# last kill cut the extraction short), and saves keld.ini again when its window is closed.
run_keld "$work/base" 100
[ "$code" = 0 ] || fail "keld ended with code $code after the kills: $(cat "$keld_log")"
[ "$(cat "$preference/keld.ini")" = "$settings_before" ] || fail "keld did not keep the settings it read"
[ "$("$keld_tool" check-assets "$work/base/Assets")" = "Assets ready." ] || fail "keld did not extract again"

# The game quits with Esc and Y, which saves the control panel it read.
printf '100 down 0x01\n101 up 0x01\n130 down 0x15\n131 up 0x15\n' > "$work/quit.txt"
"$keld_tool" play "$work/base/Game" --ticks 300 --seed 1 --input "$work/quit.txt" \
  --control-panel "$preference/CTLPANEL.GW2" > "$work/play.txt" || fail "play after the kills failed"
grep -qx 'quit 1' "$work/play.txt" || fail "the game did not quit: $(cat "$work/play.txt")"
[ "$(hex_of "$preference/CTLPANEL.GW2")" = "$panel_before" ] || fail "the game did not keep the control panel"

leftovers=$(find "$preference" -mindepth 1 ! -name keld.ini ! -name CTLPANEL.GW2)
[ -z "$leftovers" ] || fail "left in the preference folder after the later saves: $leftovers"
echo "later starts read both files and saved them again; no temporary file is left"
