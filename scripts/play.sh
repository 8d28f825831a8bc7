#!/usr/bin/env bash
# The play command: installs what is missing, builds, and runs the game.
# Until the game's screens exist, this plays greedy games with the simulation tool
# and prints its report.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$QM_ROOT/scripts/setup.sh"
# Only what the game needs is built, in the same build folder the test command uses.
qm_configure "$QM_ROOT/build"
cmake --build "$QM_ROOT/build" -j "$QM_JOBS" --target quillmere-sim >/dev/null
exec "$QM_ROOT/build/tools/quillmere-sim" "$@"
