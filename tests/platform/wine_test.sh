#!/usr/bin/env bash
# Starts the Windows game program under Wine on a virtual X display, beside a fresh
# sample Game folder in a folder with a long name, spaces and letters outside ASCII, for a
# user whose name has them too, as a player would after unpacking it: the program must be a GUI
# program that needs no DLL of ours and carries its manifest, extract the Assets, open
# its "Grimwold" window, and when the window is closed (Alt+F4) end with exit code 0
# after writing its settings into the roaming application-data folder, KeldPort\KELD.
# Usage: wine_test.sh <keld.exe> <keld-tool> [screenshot.png to keep]
# Exits 77 (skipped) when a tool is missing.
set -uo pipefail

exe=${1:?usage: wine_test.sh <keld.exe> <keld-tool> [screenshot.png]}
tool=${2:?usage: wine_test.sh <keld.exe> <keld-tool> [screenshot.png]}
screenshot=${3:-}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools wine Xvfb xdotool

# A GUI program has no console window; the PE header says which kind it is.
if command -v x86_64-w64-mingw32-objdump > /dev/null; then
  headers=$(x86_64-w64-mingw32-objdump -p "$exe") || fail "$exe is not a Windows program"
  grep -q '^Subsystem.*(Windows GUI)' <<< "$headers" \
    || fail "$exe is not a GUI program: $(grep '^Subsystem' <<< "$headers")"
  # Only Windows' own libraries: the program runs from a folder holding nothing else.
  others=$(sed -n 's/^\tDLL Name: //p' <<< "$headers" \
    | grep -viE '^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|imm32|setupapi|version|winmm|cfgmgr32|msvcrt|ws2_32|dinput8|dxgi|d3d11|d3d9|hid|opengl32|shlwapi|uxtheme|dwmapi|winspool\.drv|comdlg32)\.dll$|^api-ms-win-')
  [ -z "$others" ] || fail "$exe needs DLLs that are not Windows' own: $others"
fi

# The manifest it shares with the launcher is embedded as text.
grep -qF 'level="asInvoker"' "$exe" || fail "$exe has no manifest asking for asInvoker"

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-wine-test.XXXXXX")
keld_pid=""
cleanup() {
  [ -n "$keld_pid" ] && kill -KILL "$keld_pid" 2> /dev/null
  WINEPREFIX="$work/prefix" wineserver -k 2> /dev/null
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

open_display "$work"

# A Wine installation of its own, without the .NET and HTML engines it would offer to
# download, and without the sound server the machine may not have.
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winepulse.drv,winealsa.drv="
export HOME="$work/home"
mkdir -p "$HOME"
# Players' names and folders hold spaces and letters outside ASCII: Wine names the user's
# profile, and with it the roaming application-data folder, after USER.
export USER="Jörg Ærøskøbing" LOGNAME="Jörg Ærøskøbing"
wineboot --init > "$work/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 20 "$work/wineboot.log")"
wineserver -w

# A long folder name with spaces and letters outside ASCII, as unpacked by a player who
# names folders in full; the game folder's paths stay within Windows' 260 characters.
app="$work/Spiele für Jörg/KeldPort – die vollständige Sammlung der alten Spiele aus den Neunzigern, sorgfältig aufbewahrt"
mkdir -p "$app"
cp "$exe" "$app/keld.exe"
"$tool" sample-data "$app/Game" || fail "keld-tool sample-data failed"

# Wine draws Direct3D through OpenGL, and on a virtual display without a GPU that
# picture never reaches the screen a screenshot reads: SDL's software renderer, which
# draws through GDI, shows what the program presents.
(cd "$app" && SDL_RENDER_DRIVER=software exec wine keld.exe) > "$work/keld.log" 2>&1 &
keld_pid=$!

wait_for_game_window "$keld_pid" "$work/keld.log" 600

[ -f "$app/Assets/MANIFEST.TXT" ] || fail "keld.exe opened its window without extracting the Assets"
[ -f "$app/Assets/VELTDATA.BIN" ] || fail "the extracted Assets have no VELTDATA.BIN"

sleep 2 # a few frames of the game
alive "$keld_pid" || fail "keld.exe ended on its own: $(cat "$work/keld.log")"
[ -z "$screenshot" ] || take_screenshot "$window" "$screenshot"

# Closing the window as a player would: Alt+F4 on the focused window.
xdotool windowfocus --sync "$window" 2> /dev/null
xdotool key --clearmodifiers alt+F4
wait_for_exit "$keld_pid" 200 || fail "keld.exe did not end within 20 seconds of its window being closed"
code=$exit_code
keld_pid=""
[ "$code" = 0 ] || fail "keld.exe ended with exit code $code: $(cat "$work/keld.log")"

settings="$WINEPREFIX/drive_c/users/$USER/AppData/Roaming/KeldPort/KELD/keld.ini"
[ -f "$settings" ] || fail "no keld.ini under $USER's roaming application-data folder, KeldPort\\KELD:
$(find "$WINEPREFIX/drive_c/users" -name keld.ini)"

echo "keld.exe under Wine: Assets extracted, window $window Grimwold, closed with exit code 0," \
  "settings in ${settings#"$WINEPREFIX"/}"

# When the launcher was built beside it, its Play starts this keld.exe, which finds the
# Assets ready, and the launcher closes.
launcher=$(dirname "$exe")/keld-launcher.exe
[ -f "$launcher" ] || { echo "note: no keld-launcher.exe beside $exe, Play was not tried"; exit 0; }
cp "$launcher" "$app/keld-launcher.exe"
x_window() { xdotool search --name "$1" 2> /dev/null | head -n 1; }
has_x_window() { [ -n "$(x_window "$1")" ]; }
has_no_x_window() { [ -z "$(x_window "$1")" ]; }
launcher_ended() { ! alive "$keld_pid"; }
(cd "$app" && SDL_RENDER_DRIVER=software exec wine keld-launcher.exe) > "$work/launcher.log" 2>&1 &
keld_pid=$! # the launcher; the game it starts is not our child
retry 150 has_x_window '^KELD Launcher$' || fail "no window titled KELD Launcher appeared"
sleep 1 # the first paint
# Play, in client pixels at Wine's 96 dpi.
xdotool mousemove --window "$(x_window '^KELD Launcher$')" 75 287 click 1
retry 50 launcher_ended || fail "the launcher did not close after Play"
keld_pid=""
retry 150 has_x_window '^Grimwold$' || fail "Play did not start keld.exe: no Grimwold window"
window=$(x_window '^Grimwold$')
sleep 1
xdotool windowfocus --sync "$window" 2> /dev/null
xdotool key --clearmodifiers alt+F4
retry 100 has_no_x_window '^Grimwold$' || fail "keld.exe started by Play did not close with its window"
echo "the launcher's Play started this keld.exe, whose window $window opened and closed"
