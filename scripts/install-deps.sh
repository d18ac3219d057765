#!/usr/bin/env bash
# Installs the Debian 12 packages of one set:
#   play  what building and playing the game need (scripts/play.sh)
#   all   the play set and everything the tests, the checks and the packages need
#         (scripts/test.sh, scripts/package.sh); the set when none is named
# Run as root. Installs only what is missing, so running it again is quick. apt-get waits for
# the package lock that a desktop's automatic updates may hold instead of failing.
# Usage: scripts/install-deps.sh [play|all]
set -euo pipefail

# The compiler and build tools, SDL2 for the game program, libpng for keld-tool and
# stb_image_write for the screenshots and the icon.
play_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev libstb-dev
)

# On top of the play set: a new tool for the tests or the checks goes here.
test_packages=(
  git ccache
  clang libclang-rt-14-dev clang-format
  libgtest-dev googletest libbenchmark-dev
  desktop-file-utils appstream lintian man-db
  g++-mingw-w64-x86-64-posix
  wine wine64 xvfb xdotool xauth x11-utils x11-apps netpbm jwm wmctrl
  xfonts-base time unzip
  emscripten binaryen chromium
)

case ${1:-all} in
  play) packages=("${play_packages[@]}") ;;
  all) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [play|all]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}; run this script as root to install them." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -o DPkg::Lock::Timeout=600 "$@"; }
# The timeout covers dpkg's lock but not the package lists' lock, which an update running
# in the background holds too: try the update again for up to five minutes.
for attempt in $(seq 1 30); do
  apt_get update -qq && break
  [ "$attempt" -lt 30 ] || exit 1
  echo "apt-get update failed (the package lists may be locked): trying again in 10 seconds" >&2
  sleep 10
done
apt_get install -y -qq --no-install-recommends "${missing[@]}"
