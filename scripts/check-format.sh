#!/usr/bin/env bash
# Checks every tracked C++ file against .clang-format without changing any; lists the
# places that differ and fails when there are any. Code from elsewhere, kept in a
# third_party folder, is left as it came.
# Usage: scripts/check-format.sh            (clang-format -i FILE formats one file)
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" > /dev/null; then
  echo "clang-format not found: run scripts/install-deps.sh as root" >&2
  exit 1
fi

git ls-files -z -- '*.cpp' '*.h' ':(exclude,glob)**/third_party/**' |
  xargs -0 --no-run-if-empty "$format" --dry-run --Werror
