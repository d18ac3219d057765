#!/usr/bin/env bash
# Checks the Windows zip: one folder of its own name holding both programs, the read-me and
# the licences, and programs without their debug sections (a debugger has the build's).
# Usage: zip_check.sh PACKAGE.zip
# Exits 77 (skipped) when a tool is missing.
set -uo pipefail

zip=${1:?usage: zip_check.sh PACKAGE.zip}
source "$(dirname "$0")/../support/virtual_display.sh"

need_tools unzip x86_64-w64-mingw32-objdump

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-zip-check.XXXXXX")
trap 'rm -rf "$work"' EXIT
name=$(basename "$zip" .zip)

unzip -q "$zip" -d "$work" || fail "unzip cannot unpack $zip"
listed=$(cd "$work" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
expected="$name/LICENSES.txt $name/README.txt $name/keld-launcher.exe $name/keld.exe "
[ "$listed" = "$expected" ] || fail "the zip holds $listed, not $expected"
for program in keld.exe keld-launcher.exe; do
  sections=$(x86_64-w64-mingw32-objdump -h "$work/$name/$program") || fail "$program is no Windows program"
  debug=$(grep -o '\.debug_[a-z_]*' <<< "$sections" | tr '\n' ' ')
  [ -z "$debug" ] || fail "$program ships its debug sections: $debug"
  echo "$program: $(stat -c %s "$work/$name/$program") bytes, no debug sections"
done
