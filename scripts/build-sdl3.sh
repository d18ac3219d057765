#!/usr/bin/env bash
# Builds the static SDL3 library from the SDL source archive beside the project
# (../shared/third_party) and installs it into a prefix under build/third_party, once.
# A user's clone has no such archive and uses the system's SDL3 or SDL2 instead.
#
# Usage: scripts/build-sdl3.sh linux|mingw|web
#   web is the browser's build with Emscripten (threads on), for scripts/build-web.sh.
#   KELD_SDL3_ARCHIVE names another SDL 3.2.30 source archive (for example SDL's own
#   release archive), which is then taken as it is.
#   Prints the prefix to give CMake (CMAKE_PREFIX_PATH) on the last line of its output.
#   Exits 77 when the archive is not there.
set -euo pipefail
cd "$(dirname "$0")/.."

target=${1:?usage: build-sdl3.sh linux|mingw|web}
version=3.2.30
archive=${KELD_SDL3_ARCHIVE:-../shared/third_party/SDL3-$version.tar.gz}
# The checksum of the archive beside the project, the only one we know.
sha256=""
[ -n "${KELD_SDL3_ARCHIVE:-}" ] || sha256=66cef2af2a3eadf84e5447fb50b52d0cd3230ef5051c0481a2af4c4eb42ad451
root=$PWD/build/third_party
source=$root/SDL3-$version
prefix=$root/sdl3-$target
jobs=$(nproc)
configure=(cmake)
# Debian's emcc finds its JavaScript modules only there when node is not Debian's own.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if [ ! -f "$archive" ]; then
  echo "The SDL3 source archive $archive is not there."
  exit 77
fi

# A finished prefix carries the checksum of this script, so that it is built once and
# built again only when the way it is built changes; a half-built one is redone.
stamp="$prefix/.built-by-$(sha256sum "$0" | cut -c1-16)"
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

# The machine keeps a finished prefix beside its other caches, keyed by the archive and
# this script, so that a fresh clone on the same machine copies it in seconds instead of
# building it again. KELD_SDL3_CACHE names another folder; set empty, it always builds.
cache_root=${KELD_SDL3_CACHE-${XDG_CACHE_HOME:-$HOME/.cache}/keldport}
cached=""
if [ -n "$cache_root" ] && [ -f "$archive" ]; then
  cached=$cache_root/sdl3-$target-$(cat "$archive" "$0" | sha256sum | cut -c1-16)
  if [ -f "$cached/.complete" ]; then
    rm -rf "$prefix"
    mkdir -p "$root"
    cp -a "$cached" "$prefix"
    rm -f "$prefix/.complete"
    touch "$stamp"
    echo "$prefix"
    exit 0
  fi
fi

if [ ! -f "$source/CMakeLists.txt" ]; then
  if [ -n "$sha256" ]; then
    echo "$sha256  $archive" | sha256sum --check --quiet - \
      || { echo "The SDL3 source archive $archive does not have the expected checksum." >&2; exit 1; }
  fi
  mkdir -p "$root"
  tar -xzf "$archive" -C "$root"
fi

# Only what the game program and its tests use: video (X11 on Linux, the dummy driver
# for headless tests), the renderer without GPU or Vulkan, audio (the disk and dummy
# drivers for tests), joystick and gamepad with the virtual joystick. On Linux SDL
# loads the X11 libraries when it starts, so the program links without them.
options=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TESTS=OFF -DSDL_EXAMPLES=OFF -DSDL_TEST_LIBRARY=OFF
  -DSDL_INSTALL_DOCS=OFF -DSDL_UNINSTALL=OFF -DSDL_INSTALL_CPACK=OFF
  -DSDL_GPU=OFF -DSDL_RENDER_GPU=OFF -DSDL_VULKAN=OFF -DSDL_RENDER_VULKAN=OFF
  -DSDL_CAMERA=OFF -DSDL_HAPTIC=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF -DSDL_DIALOG=OFF
  -DSDL_HIDAPI=ON -DSDL_HIDAPI_JOYSTICK=OFF -DSDL_HIDAPI_LIBUSB=OFF -DSDL_VIRTUAL_JOYSTICK=ON
  -DSDL_DUMMYAUDIO=ON -DSDL_DISKAUDIO=ON -DSDL_DUMMYVIDEO=ON -DSDL_OFFSCREEN=OFF
)
if command -v ccache > /dev/null && [ "$target" != web ]; then
  options+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
case $target in
  linux)
    options+=(
      -DSDL_X11=ON -DSDL_WAYLAND=OFF -DSDL_KMSDRM=OFF -DSDL_OPENGLES=OFF
      -DSDL_ALSA=OFF -DSDL_JACK=OFF -DSDL_PIPEWIRE=OFF -DSDL_PULSEAUDIO=OFF -DSDL_SNDIO=OFF
      -DSDL_OSS=OFF -DSDL_DBUS=OFF -DSDL_IBUS=OFF -DSDL_LIBUDEV=OFF -DSDL_LIBURING=OFF
    )
    ;;
  mingw)
    options+=(
      -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake"
      -DSDL_RENDER_D3D12=OFF -DSDL_OPENGLES=OFF
    )
    ;;
  web)
    # Emscripten 3.1.6 lacks a macro SDL uses; a force-included header stands in for it.
    # SDL builds its threads only when told, even with -pthread.
    web_flags="-pthread -include $PWD/web/toolchain/em_js_deps.h"
    options+=(
      -DCMAKE_C_FLAGS="$web_flags" -DCMAKE_CXX_FLAGS="$web_flags" -DSDL_PTHREADS=ON
      -DSDL_HIDAPI=OFF -DSDL_OPENGLES=ON -DSDL_OPENGL=OFF
    )
    configure=(emcmake cmake)
    ;;
  *)
    echo "usage: build-sdl3.sh linux|mingw|web" >&2
    exit 2
    ;;
esac

rm -rf "$root/sdl3-$target-build" "$prefix"
"${configure[@]}" -S "$source" -B "$root/sdl3-$target-build" "${options[@]}" > "$root/sdl3-$target.log" 2>&1 \
  || { tail -n 40 "$root/sdl3-$target.log" >&2; exit 1; }
{
  cmake --build "$root/sdl3-$target-build" -j "$jobs"
  cmake --install "$root/sdl3-$target-build"
} >> "$root/sdl3-$target.log" 2>&1 || { tail -n 40 "$root/sdl3-$target.log" >&2; exit 1; }
touch "$stamp"
if [ -n "$cached" ]; then
  # Copied under another name and renamed, so that a half-copied prefix is never taken.
  mkdir -p "$cache_root"
  rm -rf "$cached.partial"
  cp -a "$prefix" "$cached.partial" && touch "$cached.partial/.complete" &&
    rm -rf "$cached" && mv "$cached.partial" "$cached"
fi
echo "$prefix"
