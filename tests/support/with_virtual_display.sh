#!/usr/bin/env bash
# Runs a command on a virtual X display of its own and exits with its code.
# Usage: with_virtual_display.sh COMMAND [ARGUMENT...]. Exits 77 (skipped) without Xvfb.
set -uo pipefail
source "$(dirname "$0")/virtual_display.sh"

command -v Xvfb > /dev/null || { echo "SKIPPED: Xvfb is not installed (scripts/install-deps.sh installs it)"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/keld-display.XXXXXX")
trap 'stop_virtual_display; rm -rf "$work"' EXIT
start_virtual_display "$work" || { echo "FAILED: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
"$@"
