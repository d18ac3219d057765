#!/usr/bin/env bash
# Serves the site that scripts/build-web.sh made (build/web/site) on 127.0.0.1, with the
# headers that let the page use threads, and prints its address.
# Usage: scripts/serve-web.sh [PORT]   (default 8034; 0 takes a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
site=${KELD_WEB_SITE:-build/web/site}
if [ ! -f "$site/index.html" ]; then
  echo "There is no site in $site: build it with scripts/build-web.sh." >&2
  exit 1
fi
exec python3 - "$site" "${1:-8034}" <<'PYTHON'
import functools, http.server, sys

class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass

server = http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])),
                                         functools.partial(Handler, directory=sys.argv[1]))
print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
server.serve_forever()
PYTHON
