#!/usr/bin/env bash
# The programs in folders whose names hold spaces, letters outside ASCII and long names:
# the game program beside its Game folder extracts, plays, copies the player's control
# panel and saves keld.ini into a preference folder of the same kind; keld-tool checks,
# extracts and plays there, saving the control panel.
# Usage: odd_paths_test.sh <keld-tool> <keld>
set -uo pipefail

keld_tool=${1:?usage: odd_paths_test.sh <keld-tool> <keld>}
keld=${2:?usage: odd_paths_test.sh <keld-tool> <keld>}
source "$(dirname "$0")/fault_lib.sh"
make_work odd-paths

# Names of 200 bytes or so (the limit is 255 a name), nested to a path of over 800 bytes.
long=$(printf 'Ünïcödé Spiel mit Leerzeichen %.0s' 1 2 3 4 5 6)
odd="$work/Mes jeux ÄÖÜ ß/ゲーム フォルダ/$long/$long/$long/$long/Grimwold ñ"
[ "$(printf '%s' "$odd" | wc -c)" -gt 800 ] || fail "the odd path is shorter than meant"
export XDG_DATA_HOME="$odd/données de l'app"
preference="$XDG_DATA_HOME/KeldPort/KELD"

"$keld_tool" sample-data "$odd/Game" || fail "sample-data into the odd folder failed"
printf '\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x70\x11\x01\x00' > "$odd/Game/CTLPANEL.GW2"
install_keld "$odd"

expect() { [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"; }
expect "check-game" "Grimwold (Vantorel, version 1.12) found." "$("$keld_tool" check-game "$odd/Game")"

# The game program's first start extracts and plays; closing it saves keld.ini.
run_keld "$odd" 100 --square-pixels
expect "keld's exit code" 0 "$code"
expect "what keld printed" "" "$(cat "$keld_log")"
expect "check-assets after keld's start" "Assets ready." "$("$keld_tool" check-assets "$odd/Assets")"
expect "keld.ini" $'fullscreen=0\nsquare_pixels=1\nsoft_sound=0' "$(cat "$preference/keld.ini")"
cmp -s "$odd/Game/CTLPANEL.GW2" "$preference/CTLPANEL.GW2" || fail "the control panel was not copied"
echo "keld: extracted, played and saved keld.ini in folders with odd names"

# keld-tool: extraction into another odd folder, and a game that quits with Esc and Y,
# which saves the control panel.
"$keld_tool" extract "$odd/Game" "$odd/Åssets copy" > /dev/null || fail "extract into an odd folder failed"
expect "check-assets of the copy" "Assets ready." "$("$keld_tool" check-assets "$odd/Åssets copy")"
printf '100 down 0x01\n101 up 0x01\n130 down 0x15\n131 up 0x15\n' > "$work/quit.txt"
rm "$preference/CTLPANEL.GW2"
"$keld_tool" play "$odd/Åssets copy" --ticks 300 --seed 1 --input "$work/quit.txt" \
  --control-panel "$preference/CTLPANEL.GW2" > "$work/play.txt" || fail "play in an odd folder failed"
grep -qx 'quit 1' "$work/play.txt" || fail "the game did not quit: $(cat "$work/play.txt")"
[ "$(stat -c %s "$preference/CTLPANEL.GW2")" = 14 ] || fail "the control panel was not saved"
echo "keld-tool: extracted, played and saved the control panel in folders with odd names"

# Names that are not UTF-8 at all (Linux allows any bytes but '/'): an archive unpacked
# with Latin-1 names holds the game, the preference folder lies in another such folder.
latin1="$work/"$'\xc4'"rger"
export XDG_DATA_HOME="$work/spiele-"$'\xe4'
preference="$XDG_DATA_HOME/KeldPort/KELD"
"$keld_tool" sample-data "$latin1/Game" || fail "sample-data into a Latin-1 folder failed"
expect "check-game in a Latin-1 folder" "Grimwold (Vantorel, version 1.12) found." "$("$keld_tool" check-game "$latin1/Game")"
install_keld "$latin1"
run_keld "$latin1" 100 --square-pixels
expect "keld's exit code in a Latin-1 folder" 0 "$code"
expect "what keld printed in a Latin-1 folder" "" "$(cat "$keld_log")"
expect "check-assets in a Latin-1 folder" "Assets ready." "$("$keld_tool" check-assets "$latin1/Assets")"
expect "keld.ini in a Latin-1 folder" $'fullscreen=0\nsquare_pixels=1\nsoft_sound=0' "$(cat "$preference/keld.ini")"
echo "keld: extracted, played and saved keld.ini in folders whose names are not UTF-8"
