#!/usr/bin/env bash
# Checks the Linux package as a player's system would see it:
# 1. the desktop entry (desktop-file-validate) and the AppStream metainfo (appstreamcli
#    validate) it installs, and lintian on the .deb: errors, warnings and missing hardening
#    fail;
# 2. its file list holds the programs, the desktop entry, the icons, the metainfo, the
#    manual pages and the documents;
# 3. its keld, unpacked with dpkg -x, answers --help and --version, then plays the sample
#    game placed in the player's data folder on a virtual X display: the window opens with
#    the desktop entry's StartupWMClass as its class, the Assets are extracted beside Game in
#    that folder, and Print Screen saves a 320x200 screenshot.
#    It must be one of the frames keld-tool play draws of the same game.
# Usage: deb_check.sh PACKAGE.deb KELD_TOOL [SCREENSHOT_FOLDER]
# Exits 77 (skipped) when a tool is missing.
set -uo pipefail

deb=${1:?usage: deb_check.sh PACKAGE.deb KELD_TOOL [SCREENSHOT_FOLDER]}
keld_tool=${2:?usage: deb_check.sh PACKAGE.deb KELD_TOOL [SCREENSHOT_FOLDER]}
shots=${3:-}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools desktop-file-validate appstreamcli lintian dpkg-deb Xvfb xdotool xwininfo xprop pngtopnm

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-deb-check.XXXXXX")
keld_pid=""
cleanup() {
  stop_display_programs
  rm -rf "$work"
}
trap cleanup EXIT

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg -x could not unpack $deb"
app=org.keldport.keld

echo "-- desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/$app.desktop" || fail "the desktop entry is not valid"
echo "-- appstreamcli validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the AppStream metainfo is not valid"
echo "-- lintian"
lintian --display-info --tag-display-limit 0 "$deb" > "$work/lintian.log" 2>&1
cat "$work/lintian.log"
grep -q '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"
# Hardening that is missing is only an I: note to lintian, but it is ours to keep.
grep -q '^I: .* hardening-' "$work/lintian.log" && fail "the programs lack some of Debian's hardening"

echo "-- the file list"
dpkg-deb --contents "$deb" | awk '{print $6}' > "$work/files"
for file in usr/games/keld usr/games/keld-tool "usr/share/applications/$app.desktop" \
  "usr/share/metainfo/$app.metainfo.xml" usr/share/doc/keldport/README.md usr/share/doc/keldport/copyright \
  usr/share/man/man6/keld.6.gz usr/share/man/man6/keld-tool.6.gz \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$app.png; do
  grep -qx "./$file" "$work/files" || fail "the package lacks /$file"
done
echo "$(wc -l < "$work/files") entries, every expected file among them"

echo "-- keld --help and --version"
keld=$root/usr/games/keld
"$keld" --version > "$work/version" || fail "keld --version failed"
cat "$work/version"
"$keld" --help > "$work/help" || fail "keld --help failed"
grep -q "the Game folder of the preference folder KeldPort/KELD" "$work/help" ||
  fail "the installed keld does not say that Game is in the user's data folder: $(cat "$work/help")"

echo "-- the installed keld plays the sample game from the user's data folder"
export HOME="$work/home" XDG_DATA_HOME="$work/data"
data=$XDG_DATA_HOME/KeldPort/KELD
mkdir -p "$HOME" "$data"
"$keld_tool" sample-data "$data/Game" > "$work/sample.log" 2>&1 ||
  fail "keld-tool sample-data failed: $(cat "$work/sample.log")"
open_display "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$keld" > "$work/keld.log" 2>&1 &
keld_pid=$!
wait_for_game_window "$keld_pid" "$work/keld.log" 100
# Docks group a window with the menu entry whose StartupWMClass is the window's class.
entry_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app.desktop")
window_class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
[ -n "$entry_class" ] && [ "$window_class" = "$entry_class" ] ||
  fail "the window's class is '$window_class', the desktop entry's StartupWMClass '$entry_class'"
echo "the window's class $window_class is the desktop entry's StartupWMClass"
# Some seconds into the title.
sleep 2
xdotool windowfocus --sync "$window" > /dev/null 2>&1
xdotool key --window "$window" Print
first_screenshot() { ls "$data/screenshots/"*.png 2> /dev/null | head -n 1; }
has_screenshot() { [ -n "$(first_screenshot)" ]; }
retry 25 has_screenshot
png=$(first_screenshot)
[ -n "$png" ] || fail "Print Screen saved no screenshot in $data/screenshots"
[ -n "$shots" ] && mkdir -p "$shots" && cp "$png" "$shots/screenshot.png" && take_screenshot "$window" "$shots/window.png"
kill -TERM "$keld_pid"
wait_for_keld_end "keld did not end within 10 seconds of being closed"
[ "$code" = 0 ] || fail "keld ended with exit code $code: $(cat "$work/keld.log")"
[ -f "$data/Assets/MANIFEST.TXT" ] || fail "the Assets were not extracted into $data"
[ -e "$root/usr/games/Assets" ] && fail "the installed keld wrote beside itself"
read -r width height < <(pngtopnm "$png" | pnmfile | sed -n 's/.* \([0-9]*\) by \([0-9]*\) .*/\1 \2/p')
[ "$width x $height" = "320 x 200" ] || fail "the screenshot is $width x $height, not 320 x 200"

# The same moment in keld-tool play: the title animates, and the host's clock does not say
# which tick was shown, so the screenshot is looked for among the frames of every tick.
"$keld_tool" play "$data/Assets" --ticks 700 --frames "$work/frames" --every 1 > "$work/play.log" 2>&1 ||
  fail "keld-tool play failed: $(cat "$work/play.log")"
shot_sum=$(pngtopnm "$png" | md5sum)
match=""
for frame in "$work"/frames/frame-*.png; do
  if [ "$(pngtopnm "$frame" | md5sum)" = "$shot_sum" ]; then
    match=$frame
    break
  fi
done
[ -n "$match" ] || fail "the Print Screen screenshot is none of keld-tool play's frames of the first 700 ticks"
echo "the Print Screen screenshot $(basename "$png") is 320x200 and the same picture as keld-tool play's $(basename "$match")"
[ -n "$shots" ] && cp "$match" "$shots/play-match.png"
echo "the installed keld played the sample game from $data, extracted its Assets there and saved $(basename "$png")"
