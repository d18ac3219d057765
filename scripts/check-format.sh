#!/usr/bin/env bash
# Checks every tracked C++ file against .clang-format without changing any; lists the
# places that differ and fails when there are any. Our own declarations of the SDL3 calls
# mirror SDL's headers and are left as they are.
# Usage: scripts/check-format.sh            (clang-format -i FILE formats one file)
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" > /dev/null; then
  echo "clang-format not found: run scripts/install-deps.sh as root" >&2
  exit 1
fi

git ls-files -z -- '*.cpp' '*.h' ':!:tests/sdl3_declarations/' |
  xargs -0 --no-run-if-empty "$format" --dry-run --Werror
