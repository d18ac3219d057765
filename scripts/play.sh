#!/usr/bin/env bash
# Builds the game and plays it. With your own game files in Game/ (beside this
# README) it plays those; without them it plays the sample game our tools make.
# Extra arguments go to keld (for example --fullscreen or --square-pixels).
set -euo pipefail
cd "$(dirname "$0")/.."

mkdir -p build
bash scripts/install-deps.sh play > build/play-deps.log 2>&1 || { cat build/play-deps.log; exit 1; }
cmake --preset play > /dev/null
cmake --build --preset play -j "$(nproc)" --target keld keld-tool

bin=build/play/bin
if [ -n "$(ls -A Game 2>/dev/null)" ]; then
  ln -sfn "$PWD/Game" "$bin/Game"
  exec "$bin/keld" "$@"
fi

echo "No game files in Game/ yet: playing the sample game."
"$bin/keld-tool" sample-data build/sample-game
exec "$bin/keld" "$@" "$PWD/build/sample-game"
