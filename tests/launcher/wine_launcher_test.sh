#!/usr/bin/env bash
# The launcher under Wine on a virtual X display, in four folders: beside an empty Game
# folder, beside a Game folder holding a name that is not valid UTF-16, beside the sample
# Game folder, and beside ready assets with a stand-in keld.exe.
# It clicks the real controls with xdotool, reads the window back with keld-window-probe,
# and keeps a screenshot of each state in OUT/screenshots.
# Usage: wine_launcher_test.sh <MinGW bin folder> <native keld-tool> <OUT folder>
# Exits 77 (skipped) with the reason when Wine or the X tools cannot run here.
set -uo pipefail

usage="usage: wine_launcher_test.sh <MinGW bin folder> <keld-tool> <OUT folder>"
bin=${1:?$usage}
keld_tool=${2:?$usage}
out=${3:?$usage}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools wine wineboot wineserver Xvfb xdotool xwd xprop xwininfo
for file in keld-launcher.exe keld-stand-in.exe keld-window-probe.exe keld-start-with-dll.exe keld-lone-surrogates.dll; do
  [ -f "$bin/$file" ] || fail "$bin/$file is missing: build the mingw preset first"
done
[ -x "$keld_tool" ] || fail "$keld_tool is missing: build keld-tool first"
# The manifest is embedded as text: asInvoker, and the themed common controls.
for text in 'level="asInvoker"' 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"'; do
  grep -qF "$text" "$bin/keld-launcher.exe" || fail "keld-launcher.exe has no manifest with $text"
done

out=$(mkdir -p "$out" && cd "$out" && pwd)
bin=$(cd "$bin" && pwd)
shots="$out/screenshots"
work="$out/scenes"
rm -rf "$shots" "$work"
mkdir -p "$shots" "$work"

# A prefix of our own under the build folder; Wine's optional installers stay off.
export WINEPREFIX="$out/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
launcher_pid=""
cleanup() {
  [ -n "$launcher_pid" ] && kill -KILL "$launcher_pid" 2> /dev/null
  wineserver -k 2> /dev/null
  stop_virtual_display
}
trap cleanup EXIT

start_virtual_display "$out" || skip "Xvfb cannot start here: $(cat "$out/xvfb.log")"

# The first start of Wine creates its prefix; that takes a while once.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "creating the Wine prefix in $WINEPREFIX"
  timeout 180 wineboot -i > "$out/wineboot.log" 2>&1
  timeout 60 wineserver -w
fi
timeout 60 wine "$bin/keld-window-probe.exe" > "$out/probe-check.log" 2>&1 ||
  skip "Wine cannot run a Windows x64 program here: $(tail -n 3 "$out/probe-check.log")"

roaming="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming"
settings="$roaming/KeldPort/KELD/keld.ini"
rm -rf "$roaming/KeldPort"

# Each start of a Windows program costs a second or more, so the window is read once and
# looked up in that reading. A program sees the windows of its own desktop only.
desktop=""
probe() {
  if [ -n "$desktop" ]; then
    timeout 30 wine explorer "/desktop=$desktop" "$bin/keld-window-probe.exe" "$@" | tr -d '\r'
  else
    timeout 30 wine "$bin/keld-window-probe.exe" "$@" | tr -d '\r'
  fi
}
reading=""
read_window() { reading=$(probe); }
status_of() { sed -n 's/^control -1 Static - //p' <<< "$reading" | tail -n 1; }
box_of() { awk -v id="$1" '$1 == "control" && $2 == id { print $4 }' <<< "$reading"; }
status_is() { read_window && [ "$(status_of)" = "$1" ]; }
window_gone() { read_window && [ "$reading" = none ]; }
# Wine maps the folders of this machine to drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
x_window() { xdotool search --name "$1" 2> /dev/null | head -n 1; }
has_x_window() { [ -n "$(x_window "$1")" ]; }
launcher_ended() { ! alive "$launcher_pid"; }

# Starts the launcher at PATH from the working folder FROM and waits for its window. Any
# further arguments come before PATH: a program that starts the launcher.
window=""
start_launcher() {
  local path=$1 from=$2
  (cd "$from" && exec wine "${@:3}" "$path") > "$out/launcher.log" 2>&1 &
  launcher_pid=$!
  retry 150 has_x_window '^KELD Launcher$' || fail "no window titled KELD Launcher appeared for $path"
  window=$(x_window '^KELD Launcher$')
  sleep 1 # the first paint
}

expect_status() { retry 20 status_is "$1" || fail "status is '$(status_of)', expected '$1'"; }

wait_for_end() {
  retry 50 launcher_ended || fail "$1"
  wait "$launcher_pid"
  local code=$?
  launcher_pid=""
  [ "$code" = 0 ] || fail "the launcher ended with exit code $code"
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Control centres in client pixels (the prefix runs at 96 dpi).
click_fullscreen() { click 30 211; }
click_soft_sound() { click 380 211; }
click_play() { click 75 287; }
click_extract() { click 215 287; }
click_quit() { click 465 287; }

screenshot() {
  local target=$1 name=$2
  xwd -id "$target" -silent > "$shots/$name.xwd" || fail "no screenshot of $name"
  if command -v xwdtopnm > /dev/null && command -v pnmtopng > /dev/null; then
    xwdtopnm "$shots/$name.xwd" 2> /dev/null | pnmtopng > "$shots/$name.png" 2> /dev/null && rm "$shots/$name.xwd"
  fi
}

settings_are() { [ "$(cat "$settings" 2> /dev/null)" = "$1" ]; }
found_status='Game files: Grimwold (Vantorel, version 1.12) found.\r\nAssets: not extracted yet. Play extracts them first.'
not_usable_status() {
  printf '%s' "This port needs your own copy of the MS-DOS game.\r\n$1\r\n\r\nExtract the original game (VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...) into the Game folder, then press Play.\r\n$(windows_path "$2")"
}
ready_status='Game files: extracted.\r\nAssets: ready.\r\n\r\nPress Play.'

echo "-- beside an empty Game folder (at ${SECONDS} s)"
empty="$work/empty & new" # an "&" in the path must show in the status
mkdir -p "$empty/Game"
cp "$bin/keld-launcher.exe" "$empty/"
start_launcher ./keld-launcher.exe "$empty"
expect_status "$(not_usable_status "No game files in the Game folder yet." "$empty/Game")"
[ "$(box_of 105)$(box_of 106)$(box_of 107)" = "clearclearclear" ] || fail "boxes ticked without a keld.ini"
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | paste -sd ' ')
[[ $icons == *"Icon (16 x 16)"* && $icons == *"Icon (32 x 32)"* ]] || fail "the window's icons: '$icons'"
screenshot "$window" 1-empty-game-folder

click_play
retry 50 has_x_window '^Grimwold$' || fail "Play with an empty Game folder asked nothing"
question=$(x_window '^Grimwold$')
sleep 0.5
screenshot "$question" 2-play-asks-to-open-the-game-folder
# The player copies the game in meanwhile; the launcher shows it when it is active again.
"$keld_tool" sample-data "$empty/Game" > /dev/null || fail "keld-tool sample-data failed"
# Wine takes keys from the focused window only, not from events sent to a window.
xdotool windowfocus "$question"
xdotool key n
retry 50 eval '! has_x_window "^Grimwold$"' || fail "the question stayed after No"
alive "$launcher_pid" || fail "the launcher closed after No"
[ -e "$empty/Assets" ] && fail "Play with an empty Game folder wrote an Assets folder"
expect_status "$found_status"

click_fullscreen
retry 25 settings_are $'fullscreen=1\r\nsoft_sound=0\r\nsquare_pixels=0\r' ||
  fail "keld.ini after a click on Fullscreen: $(od -c "$settings" 2>&1)"
click_soft_sound
sleep 0.3
click_soft_sound
sleep 0.5
settings_are $'fullscreen=1\r\nsoft_sound=0\r\nsquare_pixels=0\r' ||
  fail "keld.ini after two clicks on Softer sound: $(od -c "$settings")"
echo "keld.ini under $(windows_path "$settings"): $(tr -d '\r' < "$settings" | paste -sd ' ')"
click_quit
wait_for_end "Quit did not close the launcher"

echo "-- beside a Game folder holding a name that is not valid UTF-16 (at ${SECONDS} s)"
# Wine's file system cannot hold such a name, so a DLL loaded into the launcher before its
# own code runs makes the folder listings report each "{D800}" as a lone surrogate.
odd="$work/odd name"
mkdir -p "$odd/Game"
touch "$odd/Game/odd{D800}name.txt"
cp "$bin/keld-launcher.exe" "$odd/"
start_launcher ./keld-launcher.exe "$odd" "$bin/keld-start-with-dll.exe" "$(windows_path "$bin/keld-lone-surrogates.dll")"
expect_status "$(not_usable_status "No game files in the Game folder yet." "$odd/Game")"
screenshot "$window" 3-name-not-valid-utf-16
click_play
retry 50 has_x_window '^Grimwold$' || fail "Play beside the odd name asked nothing"
xdotool windowfocus "$(x_window '^Grimwold$')"
xdotool key n
retry 50 eval '! has_x_window "^Grimwold$"' || fail "the question stayed after No"
alive "$launcher_pid" || fail "the launcher closed beside a name that is not valid UTF-16"
click_quit
wait_for_end "Quit did not close the launcher beside the odd name"
echo "a name that is not valid UTF-16 in the Game folder: the launcher stays open and shows the folder as not usable"

echo "-- beside the sample Game folder (at ${SECONDS} s)"
sample="$work/sample"
"$keld_tool" sample-data "$sample/Game" > /dev/null || fail "keld-tool sample-data failed"
cp "$bin/keld-launcher.exe" "$sample/"
printf 'volume=3\r\nfullscreen=1\r\n' > "$settings"
start_launcher ./keld-launcher.exe "$sample"
expect_status "$found_status"
[ "$(box_of 105)" = ticked ] || fail "fullscreen=1 in keld.ini left Fullscreen clear"
screenshot "$window" 4-sample-game-folder

click_extract
retry 100 test -f "$sample/Assets/MANIFEST.TXT" || fail "Extract assets again wrote no MANIFEST.TXT"
expect_status "$ready_status"
lines=$(wc -l < "$sample/Assets/MANIFEST.TXT")
[ "$lines" = 20 ] || fail "MANIFEST.TXT has $lines lines"
head -n 1 "$sample/Assets/MANIFEST.TXT" | grep -q '^KeldPort assets 1' || fail "MANIFEST.TXT has no header"
# The extraction's lock file goes with the extraction: nothing but the assets is left.
files=$(find "$sample/Assets" -type f | wc -l)
[ "$files" = 19 ] || fail "the Assets folder holds $files files, not 19"
screenshot "$window" 5-assets-extracted
click_quit
wait_for_end "Quit did not close the launcher"
echo "Extract assets again: MANIFEST.TXT of $lines lines, $files files in Assets"

echo "-- a check box clicked while the failure box of an extraction is up (at ${SECONDS} s)"
blocked="$work/blocked"
mkdir -p "$blocked"
cp -r "$sample/Game" "$blocked/"
printf 'not a folder' > "$blocked/Assets" # the extraction cannot make its folder
cp "$bin/keld-launcher.exe" "$blocked/"
printf 'volume=3\r\nfullscreen=0\r\n' > "$settings"
start_launcher ./keld-launcher.exe "$blocked"
expect_status "$found_status"
click_extract
retry 100 has_x_window '^Grimwold$' || fail "a failed extraction showed no box"
failure_box=$(x_window '^Grimwold$')
# The box has no owner, so the launcher's window takes the click meanwhile.
click_fullscreen
retry 25 settings_are $'fullscreen=1\r\nsoft_sound=0\r\nsquare_pixels=0\r\nvolume=3\r' ||
  fail "keld.ini after a click on Fullscreen during the failure box: $(od -c "$settings" 2>&1)"
screenshot "$window" 6-check-box-during-the-failure-box
# The click gave the launcher's window the focus, so the box's OK is clicked, not keyed.
ok_x=$(($(xwininfo -id "$failure_box" | awk '/Width:/ {print $2}') / 2))
ok_y=$(($(xwininfo -id "$failure_box" | awk '/Height:/ {print $2}') - 24))
xdotool mousemove --window "$failure_box" "$ok_x" "$ok_y" click 1
retry 50 eval '! has_x_window "^Grimwold$"' || { screenshot "$failure_box" failure-box-stayed; fail "the failure box stayed after OK"; }
read_window
[ "$(box_of 105)" = ticked ] || fail "Fullscreen is clear after the click during the failure box"
click_quit
wait_for_end "Quit did not close the launcher after the failure box"
settings_are $'fullscreen=1\r\nsoft_sound=0\r\nsquare_pixels=0\r\nvolume=3\r' ||
  fail "keld.ini after Quit disagrees with the ticked box: $(od -c "$settings" 2>&1)"
echo "a click on Fullscreen during the failure box: ticked, and keld.ini says fullscreen=1 after Quit"

echo "-- beside ready assets, started from another folder, Play (at ${SECONDS} s)"
ready="$work/ready folder"
mkdir -p "$ready"
cp -r "$sample/Assets" "$sample/Game" "$ready/"
cp "$bin/keld-launcher.exe" "$ready/"
cp "$bin/keld-stand-in.exe" "$ready/keld.exe"
start_launcher "$ready/keld-launcher.exe" "$work"
expect_status "$ready_status"
screenshot "$window" 7-ready-assets
click_play
wait_for_end "the launcher did not close after Play"
retry 50 test -s "$ready/stand-in-run.txt" || fail "Play did not start keld.exe"
record=$(tr -d '\r' < "$ready/stand-in-run.txt")
echo "$record"
ready_windows=$(windows_path "$ready")
grep -qxF "command line: \"$ready_windows\\keld.exe\"" <<< "$record" || fail "keld.exe got another command line"
grep -qx "arguments: 0" <<< "$record" || fail "keld.exe got arguments"
grep -qxF "working folder: $ready_windows" <<< "$record" || fail "keld.exe ran in another folder"
grep -qxF 'keld.ini: fullscreen=1\r\nsoft_sound=0\r\nsquare_pixels=0\r\nvolume=3\r\n' <<< "$record" ||
  fail "keld.exe did not find the settings written on Play, other keys kept"

echo "-- beside ready assets in a folder of 325 characters, Play (at ${SECONDS} s)"
# Longer than CreateProcessW takes for the program and its working folder (Wine's heap broke
# on such a working folder): the launcher passes their short forms, and where even those
# cannot start the program (as under Wine), it says "Cannot start" and stays.
long="$work/long"
while [ "$(windows_path "$long" | wc -c)" -lt 280 ]; do long="$long/$(printf 'folder-%.0s' 1 2 3 4 5 6)"; done
long="$long/$(head -c $((325 - $(windows_path "$long/" | wc -c))) < /dev/zero | tr '\0' 'x')"
[ "$(windows_path "$long" | wc -c)" = 325 ] || fail "the long folder has $(windows_path "$long" | wc -c) characters"
mkdir -p "$long"
cp -r "$sample/Assets" "$sample/Game" "$long/"
cp "$bin/keld-launcher.exe" "$long/"
cp "$bin/keld-stand-in.exe" "$long/keld.exe"
start_launcher "$long/keld-launcher.exe" "$work"
expect_status "$ready_status"
click_play
started_or_said() { launcher_ended || has_x_window '^Grimwold$'; }
retry 50 started_or_said || fail "Play in the long folder neither started keld.exe nor said why"
if has_x_window '^Grimwold$'; then
  box=$(x_window '^Grimwold$')
  sleep 0.5
  screenshot "$box" 9-cannot-start-from-a-long-folder
  alive "$launcher_pid" || fail "the launcher ended after its box in the long folder"
  xdotool windowfocus "$box"
  xdotool key Return
  retry 50 eval '! has_x_window "^Grimwold$"' || fail "the Cannot start box stayed after Return"
  alive "$launcher_pid" || fail "the launcher ended after Cannot start"
  click_quit
  wait_for_end "Quit did not close the launcher in the long folder"
  echo "Play in a folder of 325 characters: keld.exe could not start there, the launcher said so and stayed"
else
  wait_for_end "the launcher did not close after Play in the long folder"
  retry 50 test -s "$long/stand-in-run.txt" || fail "Play in the long folder did not start keld.exe"
  echo "Play in a folder of 325 characters started keld.exe and the launcher closed"
fi

echo "-- the window with its frame and icon, on a Wine desktop (at ${SECONDS} s)"
desktop="keld,560x400"
(cd "$ready" && exec wine explorer "/desktop=$desktop" ./keld-launcher.exe) > "$out/desktop.log" 2>&1 &
desktop_pid=$!
retry 150 has_x_window '^keld - Wine desktop$' || fail "no Wine desktop window appeared"
expect_status "$ready_status"
sleep 1
screenshot "$(x_window '^keld - Wine desktop$')" 8-framed-window-with-icon
probe close > /dev/null
retry 25 window_gone || fail "the launcher on the Wine desktop did not close"
kill "$desktop_pid" 2> /dev/null
wait "$desktop_pid" 2> /dev/null

echo "screenshots in $shots: $(cd "$shots" && ls | paste -sd ' ')"
echo "launcher under Wine: empty, odd-name, sample and ready folders behave; Play started keld.exe and the launcher closed (${SECONDS} s)"
