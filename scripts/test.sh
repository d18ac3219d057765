#!/usr/bin/env bash
# Builds everything and runs every test: the unit tests, the same tests under the
# address and undefined-behaviour sanitizers, the threading tests under the thread
# sanitizer, the Windows cross build of the shared library and the launcher, and the
# launcher under Wine.
# Usage: scripts/test.sh            (as root on a fresh Debian 12 machine it installs what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
step() { printf '\n== %s\n' "$*"; }

step "dependencies"
bash scripts/install-deps.sh > build-deps.log 2>&1 || { cat build-deps.log; exit 1; }

step "build and test (default)"
cmake --preset default > /dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default --no-tests=error -j "$jobs"

step "build and test (address and undefined-behaviour sanitizers)"
cmake --preset asan > /dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan --no-tests=error -j "$jobs" -LE window

step "build and test (thread sanitizer, the threaded code)"
cmake --preset tsan > /dev/null
cmake --build --preset tsan -j "$jobs" --target machine_tests shell_tests game_tests
ctest --preset tsan --no-tests=error -j "$jobs" -L threads

step "Windows cross build of the shared library and the launcher (MinGW-w64)"
cmake --preset mingw > /dev/null
cmake --build --preset mingw -j "$jobs"

step "the launcher under Wine on a virtual X display"
code=0
bash tests/launcher/wine_launcher_test.sh build/mingw/bin build/default/bin/keld-tool \
  build/mingw/launcher-wine-test || code=$?
case $code in
  0) ;;
  77) echo "the launcher's test under Wine was SKIPPED: see the reason above" ;;
  *) exit "$code" ;;
esac

step "all tests passed"
