#!/usr/bin/env bash
# The browser build in headless Chromium: builds the site (scripts/build-web.sh), serves it
# with the isolation headers and, a second time, with python3 -m http.server, which sends
# none, and runs web_test.js against both. Screenshots and recordings go to KELD_WEB_KEEP
# when it names a folder. Exits 77 (skipped) when Chromium, Emscripten or the SDL3
# archive is missing.
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

chromium=${KELD_CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || skip "no Chromium at $chromium (Debian's chromium: scripts/install-deps.sh)"
command -v node > /dev/null && command -v npm > /dev/null || skip "node and npm are needed to drive Chromium"

build_code=0
bash scripts/build-web.sh > build/web-build.log 2>&1 || build_code=$?
case $build_code in
  0) sed -n '/^The site is in/,$p' build/web-build.log ;;
  77) skip "$(tail -n 1 build/web-build.log)" ;;
  *) tail -n 30 build/web-build.log; fail "scripts/build-web.sh failed" ;;
esac

# puppeteer-core only: it drives the Chromium that is installed and downloads none.
if [ ! -f tests/web/node_modules/.package-lock.json ] ||
  ! cmp -s tests/web/package-lock.json tests/web/node_modules/.keld-lock; then
  (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund > /dev/null 2>&1) || fail "npm ci in tests/web failed"
  cp tests/web/package-lock.json tests/web/node_modules/.keld-lock
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/keld-web-test.XXXXXX")
servers=()
clean_up() {
  for pid in "${servers[@]}"; do kill "$pid" 2> /dev/null; done
  rm -rf "$work"
}
trap clean_up EXIT

keld_tool=$root/build/default/bin/keld-tool
"$keld_tool" sample-data "$work/sample" || fail "keld-tool sample-data failed"

# wait_for_line FILE PATTERN: the first line of FILE that matches, within 10 seconds.
wait_for_line() {
  for _ in $(seq 100); do
    line=$(grep -m1 -E "$2" "$1" 2> /dev/null) && { echo "$line"; return 0; }
    sleep 0.1
  done
  return 1
}
bash scripts/serve-web.sh 0 > "$work/serve.log" 2>&1 &
servers+=($!)
site_url=$(wait_for_line "$work/serve.log" '^http://') || fail "scripts/serve-web.sh did not start: $(cat "$work/serve.log")"
(cd build/web/site && exec python3 -u -m http.server 0 --bind 127.0.0.1) > "$work/plain.log" 2>&1 &
servers+=($!)
plain_port=$(wait_for_line "$work/plain.log" 'port [0-9]+' | sed -E 's/.*port ([0-9]+).*/\1/') ||
  fail "python3 -m http.server did not start: $(cat "$work/plain.log")"

NODE_PATH=$root/tests/web/node_modules KELD_CHROMIUM=$chromium \
  node tests/web/web_test.js "$site_url" "http://127.0.0.1:$plain_port/" "$keld_tool" "$work/sample" "$work"
