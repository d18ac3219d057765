#!/usr/bin/env bash
# Checks the Linux .tar.gz as a player of another system would use it:
# 1. it unpacks into one folder of its own name, with install.sh beside games/ and share/;
# 2. install.sh puts the programs into PREFIX/bin and the rest into PREFIX/share, for a prefix
#    with a space in its name and for the default ~/.local; the menu entry it installs is valid
#    and starts the installed keld by its full path, and the manual pages are there;
# 3. installing again works, a prefix the menu entry could not name is refused, and
#    install.sh --remove leaves nothing of ours behind.
# Usage: tgz_check.sh PACKAGE.tar.gz
# Exits 77 (skipped) when a tool is missing.
set -uo pipefail

tgz=${1:?usage: tgz_check.sh PACKAGE.tar.gz}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools desktop-file-validate tar

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-tgz-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
name=$(basename "$tgz" .tar.gz)
app=org.keldport.keld

echo "-- the archive's folder"
tar -tzf "$tgz" > "$work/entries" || fail "tar cannot list $tgz"
outside=$(grep -v "^$name/" "$work/entries")
[ -z "$outside" ] || fail "entries outside the folder $name/: $outside"
for file in install.sh games/keld games/keld-tool "share/applications/$app.desktop" share/man/man6/keld.6.gz; do
  grep -qx "$name/$file" "$work/entries" || fail "the archive lacks $name/$file"
done
echo "$(wc -l < "$work/entries") entries, all in $name/"
mkdir "$work/unpacked"
tar -xzf "$tgz" -C "$work/unpacked" || fail "tar cannot unpack $tgz"
installer=$work/unpacked/$name/install.sh
[ -x "$installer" ] || fail "install.sh is not executable"

# check_installed PREFIX: the files are where they belong and the menu entry starts keld.
check_installed() {
  local prefix=$1 file
  for file in bin/keld bin/keld-tool "share/applications/$app.desktop" share/man/man6/keld.6.gz \
    share/man/man6/keld-tool.6.gz share/icons/hicolor/48x48/apps/$app.png share/doc/keldport/README.md; do
    [ -f "$prefix/$file" ] || fail "install.sh did not install $prefix/$file"
  done
  [ -e "$prefix/games" ] && fail "install.sh made $prefix/games, which is on no one's PATH"
  local entry=$prefix/share/applications/$app.desktop
  desktop-file-validate "$entry" || fail "the installed menu entry is not valid"
  local exec
  exec=$(sed -n 's/^Exec=//p' "$entry")
  [ "$exec" = "\"$prefix/bin/keld\"" ] || fail "the menu entry's Exec is $exec, not \"$prefix/bin/keld\""
  # What a desktop runs: the quoted path, with no PATH to search.
  local program=${exec#\"}
  program=${program%\"}
  env -i "$program" --version > "$work/version" 2>&1 || fail "the menu entry's program does not start: $(cat "$work/version")"
  echo "installed into $prefix; the menu entry starts $program: $(cat "$work/version")"
}

# check_removed PREFIX: nothing but empty folders (and the menu's own cache) is left.
check_removed() {
  local left
  left=$(find "$1" -type f ! -name mimeinfo.cache)
  [ -z "$left" ] || fail "install.sh --remove left: $left"
  echo "removed from $1"
}

export HOME=$work/home
mkdir -p "$HOME"

echo "-- a prefix with a space in its name, twice"
prefix="$work/games prefix"
"$installer" "$prefix" > "$work/install.log" 2>&1 || fail "install.sh failed: $(cat "$work/install.log")"
cat "$work/install.log"
"$installer" "$prefix" > "$work/install.log" 2>&1 || fail "install.sh over itself failed: $(cat "$work/install.log")"
check_installed "$prefix"
"$installer" --remove "$prefix" > "$work/remove.log" 2>&1 || fail "install.sh --remove failed: $(cat "$work/remove.log")"
check_removed "$prefix"

echo "-- the default prefix ~/.local"
"$installer" > "$work/install.log" 2>&1 || fail "install.sh failed: $(cat "$work/install.log")"
check_installed "$HOME/.local"
"$installer" --remove > "$work/remove.log" 2>&1 || fail "install.sh --remove failed: $(cat "$work/remove.log")"
check_removed "$HOME/.local"

echo "-- a prefix the menu entry cannot name"
code=0
"$installer" "$work/a\$b" > "$work/refused.log" 2>&1 || code=$?
[ "$code" = 2 ] || fail "install.sh took the prefix $work/a\$b (exit $code): $(cat "$work/refused.log")"
[ -e "$work/a\$b" ] && fail "install.sh refused $work/a\$b but wrote into it"
cat "$work/refused.log"
echo "the .tar.gz unpacks into $name/ and installs into a prefix and out of it again"
