#!/usr/bin/env bash
# Builds the game program for the browser with Emscripten and writes the site into
# build/web/site: the page, keld.js, keld.wasm and its worker, and the sample game.
# Needs Debian's emscripten and binaryen (scripts/install-deps.sh) and the SDL3 source
# archive beside the project (see scripts/build-sdl3.sh); exits 77 when either is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-} CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-}
jobs=${KELD_JOBS:-$(nproc)}
build=$PWD/build/web
site=$build/site

for tool in emcmake emcc wasm-opt; do
  if ! command -v "$tool" > /dev/null; then
    echo "$tool is not installed (Debian's emscripten and binaryen: scripts/install-deps.sh)."
    exit 77
  fi
done
# Debian's emcc finds its JavaScript modules only there when node is not Debian's own.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

sdl3_code=0
sdl3_output=$(bash scripts/build-sdl3.sh web) || sdl3_code=$?
if [ "$sdl3_code" != 0 ]; then
  echo "$sdl3_output"
  exit "$sdl3_code"
fi
sdl3_prefix=$(tail -n 1 <<< "$sdl3_output")

# The sample game ships with the site, made by our own tool on this machine.
if [ ! -x build/default/bin/keld-tool ]; then
  cmake --preset default > /dev/null
fi
cmake --build --preset default -j "$jobs" --target keld-tool > /dev/null

# ccache does not know em++; the web build goes without it. Packaged layout: Game and
# Assets live in the preference folder, the one folder the page keeps in IndexedDB.
CMAKE_C_COMPILER_LAUNCHER='' CMAKE_CXX_COMPILER_LAUNCHER='' emcmake cmake -S . -B "$build/cmake" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DKELD_SDL=sdl3 \
  -DSDL3_DIR="$sdl3_prefix/lib/cmake/SDL3" -DKELD_STB_INCLUDE_DIR=/usr/include/stb -DKELD_PACKAGED_BUILD=ON \
  -DKELD_BUILD_TESTS=OFF -DKELD_BUILD_TOOLS=OFF -DKELD_BUILD_BENCHMARKS=OFF > "$build-configure.log" 2>&1 \
  || { tail -n 40 "$build-configure.log" >&2; exit 1; }
cmake --build "$build/cmake" -j "$jobs" --target keld

rm -rf "$site"
mkdir -p "$site/sample"
cp web/index.html web/page.css web/page.js web/storage.js web/service-worker.js "$site/"
cp "$build/cmake/bin/keld.js" "$build/cmake/bin/keld.worker.js" "$site/"
# The names the program was linked with stay in keld.js; the .wasm needs none of them.
wasm-opt --strip-debug --strip-producers "$build/cmake/bin/keld.wasm" -o "$site/keld.wasm" --enable-threads \
  --enable-bulk-memory --enable-mutable-globals --enable-sign-ext
build/default/bin/keld-tool sample-data "$site/sample"
(cd "$site/sample" && ls | LC_ALL=C sort | sed 's/.*/"&"/' | paste -sd, | sed 's/.*/[&]/') > "$site/sample/files.json"

echo "The site is in $site:"
(cd "$site" && find . -type f | LC_ALL=C sort | while read -r file; do
  printf '  %-28s %9d bytes, %9d gzipped\n' "${file#./}" "$(stat -c %s "$file")" "$(gzip -9c "$file" | wc -c)"
done)
