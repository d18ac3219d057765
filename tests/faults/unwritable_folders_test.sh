#!/usr/bin/env bash
# Folders the programs cannot read or write: the Game folder or one of its files
# unreadable, the Assets folder or the folder beside it not writable, the preference
# folder not writable. Each gives a clear message, or the game plays and saves nothing,
# silently; nothing crashes. Root reads and writes whatever the permission bits say, so
# as root the programs run as the user nobody (setpriv); skips (77) when that is not
# possible. Prints the table of cases and messages.
# Usage: unwritable_folders_test.sh <keld-tool> <keld>
set -uo pipefail

keld_tool=${1:?usage: unwritable_folders_test.sh <keld-tool> <keld>}
keld=${2:?usage: unwritable_folders_test.sh <keld-tool> <keld>}
source "$(dirname "$0")/fault_lib.sh"
make_work unwritable-folders

as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv > /dev/null || skip "setpriv is not installed; root cannot be denied a read"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
keld_prefix=(${as_user[@]+"${as_user[@]}"})
tool() { ${as_user[@]+"${as_user[@]}"} "$keld_tool" "$@"; }

# Proof that the denial holds for the user the programs run as.
mkdir "$work/probe"
chmod 555 "$work/probe"
[ "$(id -u)" = 0 ] && chown 65534:65534 "$work" "$work/probe"
${as_user[@]+"${as_user[@]}"} touch "$work/probe/x" 2> /dev/null &&
  skip "a folder with mode 555 can be written here; the test would prove nothing"

"$keld_tool" sample-data "$work/sample" || fail "sample-data failed"
"$keld_tool" extract "$work/sample" "$work/sample-assets" > /dev/null || fail "extract failed"
printf '\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x70\x11\x01\x00' > "$work/sample/CTLPANEL.GW2"

base="$work/base"
# fresh_install [assets]: the game program beside a copy of the sample Game folder, with
# ready Assets when asked, a preference folder holding keld.ini, all owned by the user.
fresh_install() {
  chmod -R u+rwx "$base" "$XDG_DATA_HOME" 2> /dev/null
  rm -rf "$base" "$XDG_DATA_HOME"
  install_keld "$base"
  cp -r "$work/sample" "$base/Game"
  [ "${1:-}" = assets ] && cp -r "$work/sample-assets" "$base/Assets"
  mkdir -p "$preference"
  printf 'fullscreen=0\nsquare_pixels=0\nsoft_sound=1\n' > "$preference/keld.ini"
  [ "$(id -u)" = 0 ] && chown -R 65534:65534 "$work"
  true
}

row() { printf '| %s | %s |\n' "$1" "$2"; }
expect() { [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"; }
missing_game_message() {
  printf '%s\n\n%s\n\n%s\n%s\n%s' "This port needs your own copy of the MS-DOS game." "$1" \
    "Extract the original game files (VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...) into:" "$base/Game" \
    "then start keld again."
}
# keld_fails CASE MESSAGE: keld ends with code 1 and exactly that message.
keld_fails() {
  run_keld "$base" 100
  expect "$1: exit code" 1 "$code"
  expect "$1: message" "$2" "$(cat "$keld_log")"
  row "$1" "exit 1: $(tr '\n' ' ' < "$keld_log")"
}
# keld_plays_silently CASE: keld plays, ends with code 0 and prints nothing.
keld_plays_silently() {
  run_keld "$base" 100 --square-pixels
  expect "$1: exit code" 0 "$code"
  expect "$1: what keld printed" "" "$(cat "$keld_log")"
}

echo "| case | what the player gets |"
echo "|---|---|"

fresh_install
chmod 000 "$base/Game"
expect "check-game of an unreadable Game folder" "No game files in the Game folder yet." \
  "$(tool check-game "$base/Game")"
keld_fails "Game folder unreadable" "$(missing_game_message "No game files in the Game folder yet.")"

fresh_install
chmod 000 "$base/Game/LEVEL03.GW2"
keld_fails "LEVEL03.GW2 in the Game folder unreadable" \
  "$(missing_game_message "The game files are not usable: cannot open $base/Game/LEVEL03.GW2")"

fresh_install
mkdir "$base/Assets"
chmod 555 "$base/Assets"
keld_fails "Assets folder (empty) not writable" \
  "Could not extract the assets: cannot write $base/Assets/VELTDATA.BIN"
[ -z "$(ls -A "$base/Assets")" ] || fail "something was written into the unwritable Assets folder"

fresh_install
chmod 555 "$base"
keld_fails "no Assets folder, and the folder of keld not writable" \
  "Could not extract the assets: cannot create the Assets folder: Permission denied"

fresh_install assets
chmod 000 "$base/Assets"
keld_fails "Assets folder unreadable and not writable" \
  "Could not extract the assets: cannot write $base/Assets/VELTDATA.BIN"

fresh_install assets
chmod -R a-w "$base/Assets" "$base/Game"
keld_plays_silently "ready Assets folder not writable"
row "ready Assets folder and Game folder not writable" "(none; plays, exit 0)"

fresh_install
chmod 555 "$preference"
keld_plays_silently "preference folder not writable"
expect "keld.ini in an unwritable folder" $'fullscreen=0\nsquare_pixels=0\nsoft_sound=1' "$(cat "$preference/keld.ini")"
[ -e "$preference/CTLPANEL.GW2" ] && fail "a control panel appeared in the unwritable preference folder"
row "preference folder not writable" "(none; plays, exit 0, keld.ini as it was, no control panel copied)"
printf '100 down 0x01\n101 up 0x01\n130 down 0x15\n131 up 0x15\n' > "$work/quit.txt"
chmod 644 "$work/quit.txt"
tool play "$base/Game" --ticks 300 --seed 1 --input "$work/quit.txt" --control-panel "$preference/CTLPANEL.GW2" \
  > "$work/play.txt" 2> "$work/err" || fail "play with an unwritable control panel failed: $(cat "$work/err")"
grep -qx 'quit 1' "$work/play.txt" || fail "the game did not quit: $(cat "$work/play.txt")"
[ -e "$preference/CTLPANEL.GW2" ] && fail "the control panel was saved into the unwritable folder"
row "the control panel saved into it (Esc, Y)" "(none; the game quits, exit 0)"

fresh_install assets
rm -rf "$XDG_DATA_HOME/KeldPort"
chmod 555 "$XDG_DATA_HOME"
keld_plays_silently "no preference folder, and none can be made"
[ -e "$XDG_DATA_HOME/KeldPort" ] && fail "a preference folder appeared"
row "no preference folder, and none can be made" "(none; plays, exit 0, nothing saved)"
