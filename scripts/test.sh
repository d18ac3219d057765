#!/usr/bin/env bash
# Checks the formatting, builds everything and runs every test: the unit tests, the same
# tests in a shuffled order and under the address and undefined-behaviour sanitizers, the
# threading tests under the thread sanitizer, the fuzz targets briefly, a short soak of
# headless play, the Windows cross build of the shared library and the launcher, the
# launcher under Wine, and the Linux package with its checks. When the SDL3 source archive
# lies beside the project (../shared/third_party), also a second Linux build against the
# real SDL3 with its tests and the window test, the game program for Windows, started
# under Wine, and the game program built for the browser, played in headless Chromium.
# Usage: scripts/test.sh            (as root on a fresh Debian 12 machine it installs what it needs)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
step_start=""
step_end() {
  if [ -n "$step_start" ]; then printf '   (%d s)\n' $((SECONDS - step_start)); fi
  step_start=""
}
step() { step_end; step_start=$SECONDS; printf '\n== %s\n' "$*"; }
# may_skip WHAT COMMAND...: a step that skips (exit code 77, its reason printed above) where
# its tools or data are missing; any other failure ends the run.
may_skip() {
  local what=$1 code=0
  shift
  "$@" || code=$?
  case $code in
    0) ;;
    77) echo "$what was SKIPPED: see the reason above" ;;
    *) exit "$code" ;;
  esac
}

step "dependencies"
mkdir -p build
bash scripts/install-deps.sh all > build/deps.log 2>&1 || { cat build/deps.log; exit 1; }

step "formatting"
bash scripts/check-format.sh

step "layers: every include against the table of folders (docs/folders.md)"
bash scripts/check-layers.sh

# A compiler cache makes a second run on the same machine quick; a first run only fills it.
# Paths are taken relative to the clone and its folder is left out of the key, so that
# another clone on the same machine finds what this one compiled.
if command -v ccache > /dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
fi

step "build and test (default)"
cmake --preset default > /dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default --no-tests=error -j "$jobs"

step "the window tests once more through SDL's renderer (Xvfb's default is the window surface)"
KELD_TEST_PRESENTER=renderer ctest --preset default --no-tests=error -j "$jobs" -L window \
  -E 'x11_errors|presenting_paths'

step "unit tests once more, each program's tests in a shuffled order"
# CTest gives every test a process of its own; here they share one, in an order that
# changes from run to run, so that a test leaning on another's leftovers shows.
for program in build/default/bin/*_tests; do
  "$program" --gtest_shuffle > build/default/shuffled.log 2>&1 || {
    cat build/default/shuffled.log; exit 1; }
done

step "the game program played for 20 seconds under a window manager (random keys and hotkeys)"
may_skip "the soak" bash scripts/soak-keld.sh 20 build/default/bin/keld build/default/bin/keld-tool

step "build and test (address and undefined-behaviour sanitizers)"
cmake --preset asan > /dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --preset asan --no-tests=error -j "$jobs" -LE 'window|faults'
# The fault tests run the whole program, graphics driver included, whose unloaded modules
# LeakSanitizer reports as leaks it cannot name; memory errors are still caught.
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan --no-tests=error -j "$jobs" -L faults

step "build and test (thread sanitizer, the threaded code)"
cmake --preset tsan > /dev/null
cmake --build --preset tsan -j "$jobs" --target machine_tests shell_tests game_tests
ctest --preset tsan --no-tests=error -j "$jobs" -L threads

step "fuzz targets (clang, address and undefined-behaviour sanitizers), a few seconds each on their seeds"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$jobs" --target fuzzers
bash scripts/fuzz.sh --seeds 5

step "keld-tool play on random input: repeatable, memory flat"
bash scripts/soak-play.sh 10000 > build/default/soak-play.log 2>&1 || { cat build/default/soak-play.log; exit 1; }
tail -2 build/default/soak-play.log

step "Windows cross build of the shared library and the launcher (MinGW-w64)"
cmake --preset mingw > /dev/null
cmake --build --preset mingw -j "$jobs"

step "the launcher under Wine on a virtual X display"
may_skip "the launcher's test under Wine" bash tests/launcher/wine_launcher_test.sh build/mingw/bin \
  build/default/bin/keld-tool build/mingw/launcher-wine-test

step "the Linux packages: desktop entry, metainfo, lintian, file list, the installed keld under Xvfb; the .tar.gz's install.sh"
cmake --preset package > /dev/null
cmake --build --preset package -j "$jobs"
(cd build/package && cpack -B "$PWD/cpack" > cpack.log) || { cat build/package/cpack.log; exit 1; }
may_skip "the package's check" bash tests/packaging/deb_check.sh build/package/cpack/keldport_*.deb \
  build/package/bin/keld-tool build/package/check
may_skip "the .tar.gz's check" bash tests/packaging/tgz_check.sh build/package/cpack/keldport-*.tar.gz

# The real SDL3 comes from its source archive, which only this machine has; a user's
# clone goes without these steps.
step "SDL3 from its source archive (static; X11, dummy and disk drivers)"
sdl3_code=0
bash scripts/build-sdl3.sh linux || sdl3_code=$?
if [ "$sdl3_code" = 77 ]; then
  echo "skipped: without the SDL3 source archive there is no SDL3 build, no SDL3 tests and no Windows game program"
elif [ "$sdl3_code" != 0 ]; then
  exit "$sdl3_code"
else
  step "build and test with SDL3 (backend, window, hotkeys)"
  cmake --preset sdl3 > /dev/null
  cmake --build --preset sdl3 -j "$jobs" --target keld keld-tool sdl3_platform_tests
  KELD_SCREENSHOT=$PWD/build/sdl3/window.png \
    ctest --preset sdl3 --no-tests=error -j "$jobs" -R '^(SdlHost|Sdl3Host)\.|^sdl3_x11_errors_test$|^sdl3_presenting_paths_test$|^keld_window_test$|^keld_hotkeys_window_test$'

  step "SDL3 for Windows x64 from its source archive (MinGW-w64, static)"
  bash scripts/build-sdl3.sh mingw

  step "Windows cross build of the game program and the launcher (MinGW-w64, SDL3)"
  cmake --preset windows > /dev/null
  cmake --build --preset windows -j "$jobs" --target keld keld-launcher

  step "the Windows zip: its folder, stripped programs"
  (cd build/windows && cpack -B "$PWD/cpack" > cpack.log) || { cat build/windows/cpack.log; exit 1; }
  may_skip "the zip's check" bash tests/packaging/zip_check.sh build/windows/cpack/keldport-*.zip

  step "the Windows game program under Wine"
  may_skip "the game program's test under Wine" bash tests/platform/wine_test.sh build/windows/bin/keld.exe \
    build/sdl3/bin/keld-tool "$PWD/build/windows/wine-window.png"
fi

# The browser build needs the SDL3 archive too; its test says why when it skips.
step "the game program in the browser: Emscripten build, headless Chromium (two 20-second walks)"
web_code=0
KELD_JOBS=$jobs KELD_WEB_KEEP=$PWD/build/web/test bash tests/web/web_test.sh || web_code=$?
case $web_code in
  0) ;;
  77) echo "the browser's test was SKIPPED: see the reason above" ;;
  *) exit "$web_code" ;;
esac

step "all tests passed"
step_start=""
