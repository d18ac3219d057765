#!/usr/bin/env bash
# Builds the game and plays it. With your own game files in Game/ (beside this
# README) it plays those; without them it plays the sample game our tools make.
# Extra arguments go to keld (for example --fullscreen or --square-pixels).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh > build-deps.log 2>&1 || { cat build-deps.log; exit 1; }
cmake --preset default > /dev/null
cmake --build --preset default -j "$(nproc)" --target keld keld-tool

bin=build/default/bin
if [ -n "$(ls -A Game 2>/dev/null)" ]; then
  ln -sfn "$PWD/Game" "$bin/Game"
  exec "$bin/keld" "$@"
fi

echo "No game files in Game/ yet: playing the sample game."
"$bin/keld-tool" sample-data build/sample-game
exec "$bin/keld" "$@" "$PWD/build/sample-game"
