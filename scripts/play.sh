#!/usr/bin/env bash
# The play command: installs what is missing, builds, and runs the game.
# Until the game's screens exist, this plays greedy games with the simulation tool
# and prints its report.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$QM_ROOT/scripts/setup.sh"
qm_build "$QM_ROOT/build" -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF >/dev/null
exec "$QM_ROOT/build/tools/quillmere-sim" "$@"
