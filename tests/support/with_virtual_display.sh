#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and exits with its code.
# Usage: with_virtual_display.sh COMMAND [ARGUMENT...]. Exits 77 (skipped) without Xvfb.
set -uo pipefail
source "$(dirname "$0")/virtual_display.sh"

need_tools Xvfb
make_work display
start_virtual_display "$work" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
"$@"
