#!/usr/bin/env bash
# The long run of the kill-during-save test: kills the saving of keld.ini and of
# CTLPANEL.GW2 at random moments KILLS times each (default 2000), checks the file after
# every kill, then starts the programs on what was left. CI runs the same test briefly.
# Usage: scripts/kill-during-save.sh [KILLS]   (builds what it needs in build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

kills=${1:-2000}
if command -v ccache > /dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --preset default > /dev/null
cmake --build --preset default -j 2 --target kill_during_save keld-tool keld
bin=build/default/bin
nice -n 19 bash tests/faults/kill_during_save.sh "$bin/kill_during_save" "$bin/keld-tool" "$bin/keld" "$kills"
