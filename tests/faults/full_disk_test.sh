#!/usr/bin/env bash
# The extraction and both saves on a full file system (a small tmpfs, mounted in a mount
# namespace of the test's own): the messages the programs give, the player's files left
# as they were, and a later start with space that works. Prints a table of the cases and
# the message each gave. Needs root for the mount; skips (77) without it.
# Usage: full_disk_test.sh <keld-tool> <keld>
set -uo pipefail

keld_tool=${1:?usage: full_disk_test.sh <keld-tool> <keld>}
keld=${2:?usage: full_disk_test.sh <keld-tool> <keld>}
source "$(dirname "$0")/fault_lib.sh"
private_mounts "$@"
make_work full-disk

base="$work/base"
game="$base/Game"
"$keld_tool" sample-data "$game" || fail "sample-data failed"
# The player's own control panel from the MS-DOS game: other keys, a high score of 70000.
printf '\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x70\x11\x01\x00' > "$game/CTLPANEL.GW2"
install_keld "$base"
game_digest=$(digest_of "$game")

# expect_message CASE EXPECTED ACTUAL: one row of the table, and a failure when they differ.
expect_message() {
  printf '| %s | %s |\n' "$1" "$3"
  [ "$2" = "$3" ] || fail "$1: expected the message '$2', got '$3'"
}

echo "| case | message |"
echo "|---|---|"

# --- keld-tool extract on a full disk, on one with room for a few files, and on one with
# room for every asset but the manifest.
disk="$work/disk"
mount_tmpfs "$disk" 1m
fill_disk "$disk"
"$keld_tool" extract "$game" "$disk/Assets" > /dev/null 2> "$work/err"
[ $? = 1 ] || fail "extract on a full disk did not fail"
expect_message "extract, disk full" "cannot write $disk/Assets/VELTDATA.BIN" "$(cat "$work/err")"

rm -rf "$disk/Assets" "$disk/.filler"
fill_disk "$disk" $((240 * 1024))
"$keld_tool" extract "$game" "$disk/Assets" > /dev/null 2> "$work/err"
[ $? = 1 ] || fail "extract on a nearly full disk did not fail"
message=$(cat "$work/err")
[[ "$message" =~ ^"cannot write $disk/Assets/"[A-Z0-9_]+\.(GW2|BIN)$ ]] || fail "extract, 240 KiB free: '$message'"
printf '| %s | %s |\n' "extract, 240 KiB free" "$message"
[ -e "$disk/Assets/MANIFEST.TXT" ] && fail "a failed extraction left a manifest"
expect_message "check-assets after it" "Assets have not been extracted yet." \
  "$("$keld_tool" check-assets "$disk/Assets")"

# Room for the 18 assets, one page each at least, and not one page more.
rm -rf "$disk/Assets" "$disk/.filler"
"$keld_tool" extract "$game" "$work/full-assets" > /dev/null || fail "extract with space failed"
pages=0
for file in "$work/full-assets"/*; do
  [ "${file##*/}" = MANIFEST.TXT ] && continue
  pages=$((pages + ($(stat -c %s "$file") + 4095) / 4096))
done
mkdir "$disk/Assets"
fill_disk "$disk" $((pages * 4096))
"$keld_tool" extract "$game" "$disk/Assets" > /dev/null 2> "$work/err"
[ $? = 1 ] || fail "extract without room for the manifest did not fail"
expect_message "extract, room for all but the manifest" "cannot write MANIFEST.TXT" "$(cat "$work/err")"
[ -z "$(find "$disk/Assets" -name '*.part')" ] || fail "the failed extraction left a temporary file"
umount "$disk"

# --- The game program's first start with its Assets folder on a full disk: the message,
# exit code 1, nothing changed in the Game folder; once there is space, it extracts and
# plays.
mount_tmpfs "$base/Assets" 1m
fill_disk "$base/Assets"
run_keld "$base" 100
[ "$code" = 1 ] || fail "keld with its Assets on a full disk ended with $code"
expect_message "keld's first start, Assets disk full" \
  "Could not extract the assets: cannot write $base/Assets/VELTDATA.BIN" "$(cat "$keld_log")"
rm "$base/Assets/.filler"
run_keld "$base" 100
[ "$code" = 0 ] || fail "keld did not start once there was space: $(cat "$keld_log")"
expect_message "check-assets after the next start with space" "Assets ready." \
  "$("$keld_tool" check-assets "$base/Assets")"

# --- Both saves with the preference folder on a full disk: nothing is reported, the
# files stay as they were, no temporary file is left; with space the next run saves.
mount_tmpfs "$XDG_DATA_HOME" 1m
mkdir -p "$preference"
printf 'fullscreen=0\nsquare_pixels=0\nsoft_sound=1\n' > "$preference/keld.ini"
fill_disk "$XDG_DATA_HOME"
run_keld "$base" 100 --square-pixels
[ "$code" = 0 ] || fail "keld with a full preference folder ended with $code: $(cat "$keld_log")"
[ -s "$keld_log" ] && fail "keld reported something about a full preference folder: $(cat "$keld_log")"
printf '| %s | %s |\n' "keld.ini saved on a full disk" "(none; exit code 0, the old file kept)"
[ "$(cat "$preference/keld.ini")" = $'fullscreen=0\nsquare_pixels=0\nsoft_sound=1' ] ||
  fail "keld.ini changed on a full disk: $(cat "$preference/keld.ini")"

# The copy of the player's control panel from the Game folder failed on the full disk: it
# must leave no file behind, or the player's own would be kept out for good.
if [ -e "$preference/CTLPANEL.GW2" ]; then
  cmp -s "$preference/CTLPANEL.GW2" "$game/CTLPANEL.GW2" ||
    fail "the copy of the control panel on a full disk left $(stat -c %s "$preference/CTLPANEL.GW2") bytes"
fi

rm -f "$XDG_DATA_HOME/.filler"
run_keld "$base" 100 --square-pixels
[ "$code" = 0 ] || fail "keld ended with $code once the preference folder had space"
[ "$(cat "$preference/keld.ini")" = $'fullscreen=0\nsquare_pixels=1\nsoft_sound=1' ] ||
  fail "keld.ini not saved once there was space: $(cat "$preference/keld.ini")"
cmp -s "$preference/CTLPANEL.GW2" "$game/CTLPANEL.GW2" ||
  fail "the player's control panel was not copied once there was space"
echo "with space again keld saved keld.ini and copied the player's CTLPANEL.GW2"

# The game quits with Esc and Y, which saves the control panel: on a full disk the file
# stays as it was.
printf '100 down 0x01\n101 up 0x01\n130 down 0x15\n131 up 0x15\n' > "$work/quit.txt"
fill_disk "$XDG_DATA_HOME"
"$keld_tool" play "$game" --ticks 300 --seed 1 --input "$work/quit.txt" --control-panel "$preference/CTLPANEL.GW2" \
  > "$work/play.txt" 2> "$work/err" || fail "play with a full preference folder failed: $(cat "$work/err")"
grep -qx 'quit 1' "$work/play.txt" || fail "the game did not quit: $(cat "$work/play.txt")"
cmp -s "$preference/CTLPANEL.GW2" "$game/CTLPANEL.GW2" || fail "CTLPANEL.GW2 changed on a full disk"
printf '| %s | %s |\n' "CTLPANEL.GW2 saved on a full disk" "(none; the game quits, the old file kept)"
leftovers=$(find "$preference" -mindepth 1 ! -name keld.ini ! -name CTLPANEL.GW2)
[ -z "$leftovers" ] || fail "left in the full preference folder: $leftovers"
[ "$(digest_of "$game")" = "$game_digest" ] || fail "something in the Game folder changed"
echo "the Game folder is unchanged"
