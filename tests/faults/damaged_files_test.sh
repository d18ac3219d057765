#!/usr/bin/env bash
# Damaged and foreign files, made from the sample game: Game folders with a file cut
# short, a byte changed, two files swapped or the executable of another release, and
# Assets folders changed after the extraction (a file changed or removed, the manifest
# edited). For each the programs give their message, the game program ends with it
# before any level is played, and nothing crashes. Prints the table of cases and
# messages.
# The game program is started on every case with "all", on one case of each kind with
# "quick" (the default): keld-tool runs the same checks on every case either way.
# Usage: damaged_files_test.sh <keld-tool> <keld> [quick|all]
set -uo pipefail

keld_tool=${1:?usage: damaged_files_test.sh <keld-tool> <keld> [quick|all]}
keld=${2:?usage: damaged_files_test.sh <keld-tool> <keld> [quick|all]}
mode=${3:-quick}
source "$(dirname "$0")/fault_lib.sh"
make_work damaged-files

sample="$work/sample"
"$keld_tool" sample-data "$sample" || fail "sample-data failed"
"$keld_tool" extract "$sample" "$work/sample-assets" > /dev/null || fail "extract of the sample failed"

size_of() { stat -c %s "$1"; }
# flip FILE OFFSET: every bit of one byte inverted.
flip() {
  local byte
  byte=$(od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' ')
  printf "\\$(printf '%03o' $((byte ^ 0xFF)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
swap() {
  mv "$1" "$work/swap.tmp"
  mv "$2" "$1"
  mv "$work/swap.tmp" "$2"
}

# damage_game NAME: the damage of one Game-folder case, in the current folder.
damage_game() {
  case $1 in
    exe-half) truncate -s $(($(size_of VELT.EXE) / 2)) VELT.EXE ;;
    exe-empty) : > VELT.EXE ;;
    exe-flipped) flip VELT.EXE $(($(size_of VELT.EXE) / 2)) ;;
    exe-header-flipped) flip VELT.EXE 30 ;;
    exe-other-release)
      # An executable that unpacks and looks right but is not this release: the load
      # image of the sample with one byte of its data changed.
      cp "$work/sample-assets/VELTDATA.BIN" VELT.EXE
      flip VELT.EXE 200000
      ;;
    tiles-short) truncate -s -1 EGATILES.GW2 ;;
    tiles-empty) : > EGATILES.GW2 ;;
    level-half) truncate -s $(($(size_of LEVEL03.GW2) / 2)) LEVEL03.GW2 ;;
    level-header-flipped) flip LEVEL05.GW2 2 ;;
    level-body-flipped) flip LEVEL05.GW2 $(($(size_of LEVEL05.GW2) - 3)) ;;
    picture-short) truncate -s 100 TITLE1.GW2 ;;
    picture-flipped) flip PROGPIC.GW2 0 ;;
    sprites-short) truncate -s -1 S_FRANK.GW2 ;;
    sprites-flipped) flip S_VELT.GW2 $(($(size_of S_VELT.GW2) / 2)) ;;
    swap-level-title) swap LEVEL01.GW2 TITLE1.GW2 ;;
    swap-sprites) swap S_VELT.GW2 S_CHUNK1.GW2 ;;
    swap-tiles-picture) swap EGATILES.GW2 PROGPIC.GW2 ;;
    swap-levels) swap LEVEL02.GW2 LEVEL07.GW2 ;;
    *) fail "no such case $1" ;;
  esac
}

# The cases of the Game folder and what check-game says of each; a case that the check
# finds usable (a byte changed inside the packed sprite pixels, two levels swapped) is
# played instead.
usable="Grimwold (Vantorel, version 1.12) found."
not_usable="The game files are not usable:"
game_cases=(
  "exe-half|$not_usable read past end of executable image"
  "exe-empty|$not_usable unsupported VELT.EXE (expected the Vantorel release, version 1.12)"
  "exe-flipped|$not_usable unsupported VELT.EXE (expected the Vantorel release, version 1.12)"
  "exe-header-flipped|$not_usable not an LZEXE 0.91 executable"
  "exe-other-release|$not_usable unsupported VELT.EXE (expected the Vantorel release, version 1.12)"
  "tiles-short|$not_usable EGATILES size is not a multiple of 128"
  "tiles-empty|$not_usable EGATILES size is not a multiple of 128"
  "level-half|$not_usable unexpected end of data"
  "level-header-flipped|$not_usable unexpected end of data"
  "level-body-flipped|$not_usable RLEW run overruns expected length"
  "picture-short|$not_usable PIC data truncated"
  "picture-flipped|$not_usable not a PIC image: GAME/PROGPIC.GW2"
  "sprites-short|$not_usable HUFF stream truncated"
  "sprites-flipped|$usable"
  "swap-level-title|$not_usable unexpected end of data"
  "swap-sprites|$not_usable sprite sizes do not fill plane: S_VELT"
  "swap-tiles-picture|$not_usable EGATILES size is not a multiple of 128"
  "swap-levels|$usable"
)

missing_game_message() {
  printf '%s\n\n%s\n\n%s\n%s\n%s' "This port needs your own copy of the MS-DOS game." "$1" \
    "Extract the original game files (VELT.EXE, EGATILES.GW2, LEVEL01.GW2 ...) into:" "$2" \
    "then start keld again."
}

# Random keys for a few thousand ticks, Space first to leave the title.
{
  echo "10 down 0x39"
  echo "11 up 0x39"
  for ((tick = 20; tick < 4000; tick += 7)); do
    echo "$tick down $((RANDOM % 2 ? 0x4B : 0x4D))"
    echo "$((tick + 5)) up 0x4B"
    echo "$((tick + 5)) up 0x4D"
    ((RANDOM % 3)) && echo "$((tick + 1)) down 0x1D" && echo "$((tick + 3)) up 0x1D"
  done
} > "$work/keys.txt"

# Whether the game program is started on this case.
with_keld() { [ "$mode" = all ] || [[ " $1 " == *" $2 "* ]]; }

echo "| Game folder | check-game and keld's first start |"
echo "|---|---|"
base="$work/game-case"
install_keld "$base"
for entry in "${game_cases[@]}"; do
  name=${entry%%|*}
  expected=${entry#*|}
  expected=${expected//GAME/$base/Game}
  rm -rf "$base/Game" "$base/Assets"
  cp -r "$sample" "$base/Game"
  (cd "$base/Game" && damage_game "$name")
  check=$("$keld_tool" check-game "$base/Game")
  printf '| %s | %s |\n' "$name" "$check"
  [ "$check" = "$expected" ] || fail "$name: check-game said '$check', not '$expected'"
  if ! with_keld "exe-other-release level-body-flipped swap-sprites" "$name" && [ "$check" != "$usable" ]; then
    continue
  elif [ "$check" = "$usable" ]; then
    # Played to the end of the input without a crash, by keld-tool and by the game program.
    "$keld_tool" play "$base/Game" --ticks 4000 --input "$work/keys.txt" > "$work/play.txt" ||
      fail "$name: play failed"
    run_keld "$base" 100
    [ "$code" = 0 ] || fail "$name: keld ended with $code: $(cat "$keld_log")"
  else
    run_keld "$base" 100
    [ "$code" = 1 ] || fail "$name: keld ended with $code"
    [ "$(cat "$keld_log")" = "$(missing_game_message "$check" "$base/Game")" ] ||
      fail "$name: keld said: $(cat "$keld_log")"
    [ -e "$base/Assets" ] && fail "$name: keld wrote into the Assets folder"
  fi
done

# The cases of an Assets folder changed after the extraction: what check-assets says
# (the launcher shows it), and what the game program does with it, without a Game folder
# to extract from and with one.
assets_cases=(
  "asset-changed|Asset LEVEL02.GW2 has changed; extract again."
  "asset-removed|Asset PROGPIC.GW2 is missing; extract again."
  "asset-short|Asset VELTDATA.BIN has changed; extract again."
  "manifest-crc-edited|Asset TITLE2.GW2 has changed; extract again."
  "manifest-line-removed|Assets are incomplete; extract again."
  "manifest-line-doubled|Assets are incomplete; extract again."
  "manifest-outside-name|Assets are incomplete; extract again."
  "manifest-header-edited|Assets have not been extracted yet."
  "manifest-empty|Assets have not been extracted yet."
  "manifest-removed|Assets have not been extracted yet."
  "manifest-matches-damage|Assets ready."
)
damage_assets() {
  case $1 in
    asset-changed) flip LEVEL02.GW2 40 ;;
    asset-removed) rm PROGPIC.GW2 ;;
    asset-short) truncate -s -1 VELTDATA.BIN ;;
    manifest-crc-edited) sed -i 's/^\(TITLE2.GW2 [0-9]* \).*/\100000000/' MANIFEST.TXT ;;
    manifest-line-removed) sed -i '/^S_FRANK.GW2 /d' MANIFEST.TXT ;;
    manifest-line-doubled)
      local line
      line=$(grep '^LEVEL01.GW2 ' MANIFEST.TXT)
      echo "$line" >> MANIFEST.TXT
      ;;
    manifest-outside-name) sed -i 's|^LEVEL08.GW2 |../Game/LEVEL08.GW2 |' MANIFEST.TXT ;;
    manifest-header-edited) sed -i '1s/.*/KeldPort assets 0/' MANIFEST.TXT ;;
    manifest-empty) : > MANIFEST.TXT ;;
    manifest-removed) rm MANIFEST.TXT ;;
    manifest-matches-damage)
      # A level cut short and its manifest line made to agree: only loading finds it.
      truncate -s 100 LEVEL04.GW2
      sed -i "s/^LEVEL04.GW2 .*/LEVEL04.GW2 100 $(gzip -c LEVEL04.GW2 | tail -c 8 | od -An -tx4 -N4 | tr -d ' ')/" MANIFEST.TXT
      ;;
    *) fail "no such case $1" ;;
  esac
}

one_line() { tr '\n' ' ' < "$1"; }

echo
echo "| Assets folder | check-assets | keld without a Game folder | keld with one |"
echo "|---|---|---|---|"
for entry in "${assets_cases[@]}"; do
  name=${entry%%|*}
  expected=${entry#*|}
  rm -rf "$base/Game" "$base/Assets"
  cp -r "$work/sample-assets" "$base/Assets"
  (cd "$base/Assets" && damage_assets "$name")
  check=$("$keld_tool" check-assets "$base/Assets")
  [ "$check" = "$expected" ] || fail "$name: check-assets said '$check', not '$expected'"

  if ! with_keld "asset-changed manifest-line-removed manifest-matches-damage" "$name"; then
    printf '| %s | %s | %s | %s |\n' "$name" "$check" "(as asset-changed)" "(as asset-changed)"
    continue
  fi
  # Without a Game folder to extract from, the game program says where the game's files
  # belong; a folder that passes its check but does not load gives the loader's message.
  run_keld "$base" 100
  [ "$code" = 1 ] || fail "$name: keld without a Game folder ended with $code"
  if [ "$name" = manifest-matches-damage ]; then
    expected_message="Cannot load LEVEL04.GW2 from '$base/Assets': unexpected end of data"
  else
    expected_message=$(missing_game_message "No game files in the Game folder yet." "$base/Game")
  fi
  [ "$(cat "$keld_log")" = "$expected_message" ] || fail "$name: keld said: $(cat "$keld_log")"
  without_game="exit 1: $(one_line "$keld_log")"
  [ "$name" = manifest-matches-damage ] || without_game="exit 1: the missing-game message, 'No game files in the Game folder yet.' (the folder made)"

  # With the Game folder it extracts again and plays.
  cp -r "$sample/." "$base/Game" # into the folder keld made
  run_keld "$base" 100
  [ "$code" = 0 ] || fail "$name: keld with a Game folder ended with $code: $(cat "$keld_log")"
  [ "$("$keld_tool" check-assets "$base/Assets")" = "Assets ready." ] || fail "$name: not extracted again"
  with_game="exit 0, extracted again and played"
  printf '| %s | %s | %s | %s |\n' "$name" "$check" "$without_game" "$with_game"
done
