#!/usr/bin/env bash
# The launcher under Wine on a virtual X display, in three folders: beside an empty Game
# folder, beside the sample Game folder, and beside ready assets with a stand-in keld.exe.
# It clicks the real controls with xdotool, reads the window back with keld-window-probe,
# and keeps a screenshot of each state in OUT/screenshots.
# Usage: wine_launcher_test.sh <MinGW bin folder> <native keld-tool> <OUT folder>
# Exits 77 (skipped) with the reason when Wine or the X tools cannot run here.
set -uo pipefail

bin=${1:?usage: wine_launcher_test.sh <MinGW bin folder> <keld-tool> <OUT folder>}
keld_tool=${2:?usage}
out=${3:?usage}
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
alive() { local state; state=$(ps -o stat= -p "$1" 2> /dev/null) && [[ $state != Z* ]]; }

for tool in wine wineboot wineserver Xvfb xdotool xwd xprop; do
  command -v "$tool" > /dev/null || skip "$tool is not installed (scripts/install-deps.sh installs it)"
done
for exe in keld-launcher keld-stand-in keld-window-probe; do
  [ -f "$bin/$exe.exe" ] || fail "$bin/$exe.exe is missing: build the mingw preset first"
done
[ -x "$keld_tool" ] || fail "$keld_tool is missing: build keld-tool first"

out=$(mkdir -p "$out" && cd "$out" && pwd)
bin=$(cd "$bin" && pwd)
shots="$out/screenshots"
work="$out/scenes"
rm -rf "$shots" "$work"
mkdir -p "$shots" "$work"

# A prefix of our own under the build folder; Wine's optional installers stay off.
export WINEPREFIX="$out/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
xvfb_pid=""
launcher_pid=""
cleanup() {
  [ -n "$launcher_pid" ] && kill -KILL "$launcher_pid" 2> /dev/null
  wineserver -k 2> /dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null
}
trap cleanup EXIT

exec 3> "$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$out/display" ] && break
  sleep 0.1
done
[ -s "$out/display" ] || skip "Xvfb cannot start here: $(cat "$out/xvfb.log")"
export DISPLAY=":$(head -n 1 "$out/display")"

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
# looked up in that reading.
probe() { timeout 30 wine "$bin/keld-window-probe.exe" | tr -d '\r'; }
reading=""
read_window() { reading=$(probe); }
status_of() { sed -n 's/^control -1 Static - //p' <<< "$reading" | tail -n 1; }
box_of() { awk -v id="$1" '$1 == "control" && $2 == id { print $4 }' <<< "$reading"; }
# Wine maps the folders of this machine to drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts the launcher in a folder and waits for its window.
window=""
start_launcher() {
  (cd "$1" && exec wine ./keld-launcher.exe) > "$out/launcher.log" 2>&1 &
  launcher_pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name '^KELD Launcher$' 2> /dev/null | head -n 1)
    [ -n "$window" ] && break
    alive "$launcher_pid" || fail "the launcher ended before its window appeared: $(cat "$out/launcher.log")"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled KELD Launcher appeared in $1"
  sleep 1 # the first paint and the status of the first activation
}

# Waits until the status label holds the expected text, or fails.
expect_status() {
  local expected=$1 got=""
  for _ in $(seq 20); do
    read_window
    got=$(status_of)
    [ "$got" = "$expected" ] && return 0
    sleep 0.2
  done
  fail "status is '$got', expected '$expected'"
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

wait_for_end() {
  for _ in $(seq 100); do
    alive "$launcher_pid" || break
    sleep 0.1
  done
  alive "$launcher_pid" && fail "$1"
  wait "$launcher_pid"
  local code=$?
  launcher_pid=""
  [ "$code" = 0 ] || fail "the launcher ended with exit code $code"
}

found_status='Game files: Grimwold (Vantorel, version 1.12) found.\r\nAssets: not extracted yet. Play extracts them first.'
ready_status='Game files: extracted.\r\nAssets: ready.\r\n\r\nPress Play.'

echo "-- beside an empty Game folder (at ${SECONDS} s)"
empty="$work/empty"
mkdir -p "$empty/Game"
cp "$bin/keld-launcher.exe" "$empty/"
start_launcher "$empty"
game_folder=$(windows_path "$empty/Game")
expect_status "This port needs your own copy of the MS-DOS game.\r\nNo game files in the Game folder yet.\r\n\r\nExtract the original game (VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...) into the Game folder, then press Play.\r\n$game_folder"
[ "$(box_of 105)$(box_of 106)$(box_of 107)" = "clearclearclear" ] || fail "boxes ticked without a keld.ini"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "the window has no 32 x 32 icon"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "the window has no 16 x 16 icon"
screenshot "$window" 1-empty-game-folder

click_play
question=""
for _ in $(seq 50); do
  question=$(xdotool search --name '^Grimwold$' 2> /dev/null | head -n 1)
  [ -n "$question" ] && break
  sleep 0.1
done
[ -n "$question" ] || fail "Play with an empty Game folder asked nothing"
sleep 0.5
screenshot "$question" 2-play-asks-to-open-the-game-folder
# Wine takes keys from the focused window only, not from events sent to a window.
xdotool windowfocus "$question"
xdotool key n
for _ in $(seq 50); do
  [ -z "$(xdotool search --name '^Grimwold$' 2> /dev/null)" ] && break
  sleep 0.1
done
[ -n "$(xdotool search --name '^Grimwold$' 2> /dev/null)" ] && fail "the question stayed after No"
alive "$launcher_pid" || fail "the launcher closed after No"
[ -e "$empty/Assets" ] && fail "Play with an empty Game folder wrote an Assets folder"

click_fullscreen
sleep 0.5
[ -f "$settings" ] || fail "a check-box click wrote no $settings"
[ "$(cat "$settings")" = $'fullscreen=1\r\nsoft_sound=0\r\nsquare_pixels=0\r' ] ||
  fail "keld.ini after the click: $(od -c "$settings")"
click_soft_sound
click_soft_sound
sleep 0.5
[ "$(cat "$settings")" = $'fullscreen=1\r\nsoft_sound=0\r\nsquare_pixels=0\r' ] ||
  fail "keld.ini after two clicks on Softer sound: $(od -c "$settings")"
echo "keld.ini under $(windows_path "$settings"): $(tr -d '\r' < "$settings" | paste -sd ' ')"
click_quit
wait_for_end "Quit did not close the launcher"

echo "-- beside the sample Game folder (at ${SECONDS} s)"
sample="$work/sample"
"$keld_tool" sample-data "$sample/Game" > /dev/null || fail "keld-tool sample-data failed"
cp "$bin/keld-launcher.exe" "$sample/"
printf 'volume=3\r\nfullscreen=1\r\n' > "$settings"
start_launcher "$sample"
expect_status "$found_status"
[ "$(box_of 105)" = ticked ] || fail "fullscreen=1 in keld.ini left Fullscreen clear"
screenshot "$window" 3-sample-game-folder

click_extract
for _ in $(seq 100); do
  [ -f "$sample/Assets/MANIFEST.TXT" ] && break
  sleep 0.2
done
[ -f "$sample/Assets/MANIFEST.TXT" ] || fail "Extract assets again wrote no MANIFEST.TXT"
expect_status "$ready_status"
lines=$(wc -l < "$sample/Assets/MANIFEST.TXT")
[ "$lines" = 20 ] || fail "MANIFEST.TXT has $lines lines"
head -n 1 "$sample/Assets/MANIFEST.TXT" | grep -q '^KeldPort assets 1' || fail "MANIFEST.TXT has no header"
files=$(find "$sample/Assets" -type f | wc -l)
[ "$files" = 19 ] || fail "the Assets folder holds $files files, not 19"
screenshot "$window" 4-assets-extracted
click_quit
wait_for_end "Quit did not close the launcher"
echo "Extract assets again: MANIFEST.TXT of $lines lines, $files files in Assets"

echo "-- beside ready assets, Play (at ${SECONDS} s)"
ready="$work/ready folder"
mkdir -p "$ready"
cp -r "$sample/Assets" "$sample/Game" "$ready/"
cp "$bin/keld-launcher.exe" "$ready/"
cp "$bin/keld-stand-in.exe" "$ready/keld.exe"
start_launcher "$ready"
expect_status "$ready_status"
screenshot "$window" 5-ready-assets
click_play
wait_for_end "the launcher did not close after Play"
for _ in $(seq 100); do
  [ -s "$ready/stand-in-run.txt" ] && break
  sleep 0.1
done
[ -s "$ready/stand-in-run.txt" ] || fail "Play did not start keld.exe"
record=$(tr -d '\r' < "$ready/stand-in-run.txt")
echo "$record"
ready_windows=$(windows_path "$ready")
grep -qxF "command line: \"$ready_windows\\keld.exe\"" <<< "$record" || fail "keld.exe got another command line"
grep -qx "arguments: 0" <<< "$record" || fail "keld.exe got arguments"
grep -qxF "working folder: $ready_windows" <<< "$record" || fail "keld.exe ran in another folder"
grep -qxF 'keld.ini: fullscreen=1\r\nsoft_sound=0\r\nsquare_pixels=0\r\nvolume=3\r\n' <<< "$record" ||
  fail "keld.exe did not find the settings written on Play, other keys kept"

echo "-- the window with its frame and icon, on a Wine desktop (at ${SECONDS} s)"
(cd "$ready" && exec wine explorer /desktop=keld,560x400 ./keld-launcher.exe) > "$out/desktop.log" 2>&1 &
desktop_pid=$!
desktop=""
for _ in $(seq 300); do
  desktop=$(xdotool search --name '^keld - Wine desktop$' 2> /dev/null | head -n 1)
  [ -n "$desktop" ] && break
  sleep 0.1
done
[ -n "$desktop" ] || fail "no Wine desktop window appeared"
# A program sees the windows of its own desktop only: the probe runs on the same one.
desktop_probe() { timeout 30 wine explorer /desktop=keld,560x400 "$bin/keld-window-probe.exe" "$@" | tr -d '\r'; }
for _ in $(seq 20); do
  reading=$(desktop_probe)
  [ "$reading" != none ] && break
  sleep 0.2
done
[ "$(status_of)" = "$ready_status" ] || fail "the launcher on the Wine desktop shows '$(status_of)'"
sleep 1
screenshot "$desktop" 6-framed-window-with-icon
desktop_probe close > /dev/null
for _ in $(seq 50); do
  [ "$(desktop_probe)" = none ] && break
  sleep 0.2
done
[ "$(desktop_probe)" = none ] || fail "the launcher on the Wine desktop did not close"
kill "$desktop_pid" 2> /dev/null
wait "$desktop_pid" 2> /dev/null

echo "screenshots in $shots: $(cd "$shots" && ls | paste -sd ' ')"
echo "launcher under Wine: empty, sample and ready folders behave; Play started keld.exe and the launcher closed"
