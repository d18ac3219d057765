#!/usr/bin/env bash
# Installs every package the build, the tests and the game need on Debian 12.
# Run as root. Installs only what is missing, so running it again is quick.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  clang libclang-rt-14-dev clang-format
  libgtest-dev googletest libbenchmark-dev
  libsdl2-dev libpng-dev libstb-dev
  desktop-file-utils appstream lintian
  g++-mingw-w64-x86-64-posix
  wine wine64 xvfb xdotool xauth x11-utils x11-apps netpbm jwm wmctrl
  xfonts-base time
  emscripten binaryen chromium
)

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
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
