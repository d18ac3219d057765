#!/usr/bin/env bash
# Builds the packages into build/packages and lists what each holds:
#   keldport-<version>-linux-x86_64.deb and .tar.gz  (preset package: Release, Game and
#     Assets in the user's data folder, installed under /usr, against the system's SDL2)
#   keldport-<version>-windows-x64.zip  (preset windows: keld.exe with SDL3 built in,
#     keld-launcher.exe and a read-me), when the SDL3 source archive is there to build it.
#   keldport-<version>-web.zip  (scripts/build-web.sh: the site for any static host, with a
#     read-me), when Emscripten and the SDL3 source archive are there to build it.
# Usage: scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
out=build/packages
mkdir -p build
bash scripts/install-deps.sh all > build/deps.log 2>&1 || { cat build/deps.log; exit 1; }
if command -v ccache > /dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
rm -rf "$out"
mkdir -p "$out"

echo "== Linux: .deb and .tar.gz"
cmake --preset package > /dev/null
cmake --build --preset package -j "$jobs"
(cd build/package && cpack -B "$PWD/cpack" > cpack.log) || { cat build/package/cpack.log; exit 1; }
cp build/package/cpack/keldport*.deb build/package/cpack/keldport*.tar.gz "$out/"

echo "== Windows: .zip"
sdl3_code=0
bash scripts/build-sdl3.sh mingw > build/sdl3-mingw-package.log 2>&1 || sdl3_code=$?
if [ "$sdl3_code" = 77 ]; then
  echo "skipped: without the SDL3 source archive there is no keld.exe to pack"
elif [ "$sdl3_code" != 0 ]; then
  cat build/sdl3-mingw-package.log
  exit "$sdl3_code"
else
  cmake --preset windows > /dev/null
  cmake --build --preset windows -j "$jobs" --target keld keld-launcher
  (cd build/windows && cpack -B "$PWD/cpack" > cpack.log) || { cat build/windows/cpack.log; exit 1; }
  cp build/windows/cpack/keldport-*.zip "$out/"
fi

echo "== The browser: .zip"
web_code=0
bash scripts/build-web.sh > build/web-package.log 2>&1 || web_code=$?
if [ "$web_code" = 77 ]; then
  echo "skipped: $(tail -n 1 build/web-package.log)"
elif [ "$web_code" != 0 ]; then
  cat build/web-package.log
  exit "$web_code"
else
  version=$(sed -n 's/^project(KeldPort VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  web=keldport-$version-web
  rm -rf "build/web/$web"
  cp -a build/web/site "build/web/$web"
  sed "s/VERSION/$version/" web/README.txt > "build/web/$web/README.txt"
  (cd build/web && zip -qr9 "../../$out/$web.zip" "$web")
fi

echo
echo "== The packages"
for package in "$out"/*; do
  echo "-- $(basename "$package") ($(stat -c %s "$package") bytes)"
  case $package in
    *.deb)
      dpkg-deb --field "$package" Package Version Architecture Depends Section
      dpkg-deb --contents "$package" | awk '{print $1, $6}' ;;
    *.tar.gz) tar -tvzf "$package" | awk '{print $1, $6}' ;;
    *.zip) unzip -l "$package" ;;
  esac
done
