#!/usr/bin/env bash
# Checks every #include "..." of the project's sources against the table of folders in
# docs/folders.md, which is the one statement of what each folder may use. Prints file:line of
# every include that the table does not allow and exits 1 when there is one.
#
# The table's rows read: | `folder/` (one or more) | what it holds | what it may use |, and
# only the backquoted folders (`formats/`) and headers (`platform/platform.h`) of the last
# column count; the words around them are for people. A folder may always use itself.
# Files of tests/, bench/ and fuzz/ lie in a folder named after the area they exercise
# (tests/world/...); they may also use what that area's row allows.
# Usage: scripts/check-layers.sh [TABLE.md]
set -euo pipefail
cd "$(dirname "$0")/.."
table=${1:-docs/folders.md}

# One line a folder of the table: the folder, then what it may use.
rules=$(awk '
  /^#+ / { in_folders = ($0 ~ /^#+ The folders$/) }
  in_folders && /^\| `/ {
    n = split($0, cell, "|")
    if (n < 5) next
    allowed = ""
    rest = cell[4]
    while (match(rest, /`[^`]*`/)) {
      token = substr(rest, RSTART + 1, RLENGTH - 2)
      if (token ~ /\/$/ || token ~ /\.h$/) allowed = allowed " " token
      rest = substr(rest, RSTART + RLENGTH)
    }
    rest = cell[2]
    while (match(rest, /`[^`]*`/)) {
      print substr(rest, RSTART + 1, RLENGTH - 2) allowed
      rest = substr(rest, RSTART + RLENGTH)
    }
  }' "$table")
if [ -z "$rules" ]; then
  echo "check-layers: no table of folders found in $table" >&2
  exit 2
fi

git ls-files -co --exclude-standard -- '*.h' '*.hpp' '*.c' '*.cc' '*.cpp' |
  xargs -d '\n' grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v rules="$rules" '
    BEGIN {
      n = split(rules, line, "\n")
      for (i = 1; i <= n; ++i) {
        k = split(line[i], word, " ")
        folders[word[1]] = 1
        uses[word[1]] = ""
        for (j = 2; j <= k; ++j) uses[word[1]] = uses[word[1]] " " word[j]
      }
    }
    # The row of a file: the longest folder of the table that its path starts with.
    function row_of(path,    best, f) {
      best = ""
      for (f in folders) if (index(path, f) == 1 && length(f) > length(best)) best = f
      return best
    }
    function allows(list, header,    k, j, token) {
      k = split(list, token, " ")
      for (j = 1; j <= k; ++j) {
        if (token[j] ~ /\/$/ ? index(header, token[j]) == 1 : header == token[j]) return 1
      }
      return 0
    }
    {
      file = $0; sub(/:.*/, "", file)
      number = $0; sub(/^[^:]*:/, "", number); sub(/:.*/, "", number)
      header = $0; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
      if (index(header, "/") == 0) next # beside the including file: its own folder
      row = row_of(file)
      if (row == "") { print file ":" number ": " file " lies in no folder of the table"; bad = 1; next }
      if (index(header, row) == 1 || allows(uses[row], header)) next
      if (row == "tests/" || row == "bench/" || row == "fuzz/") {
        area = file; sub("^" row, "", area); sub(/\/.*/, "/", area)
        area_row = row_of(area)
        if (area_row == "") area_row = row_of("tools/" area)
        if (area_row != "" && (index(header, area_row) == 1 || allows(uses[area_row], header))) next
      }
      print file ":" number ": includes " header ", which " row " may not use"
      bad = 1
    }
    END { exit bad }'
