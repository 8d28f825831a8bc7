#!/usr/bin/env bash
# The play command: installs what is missing, builds, and starts Quillmere in a window.
# Launcher options pass through (--landscape, --size WIDTHxHEIGHT, --data DIRECTORY).
# Without a display it says so and runs the headless autoplay instead, which plays a game to
# the end and writes screenshots (into build/autoplay/, or QM_AUTOPLAY_DIR).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$QM_ROOT/scripts/setup.sh"
# Only what the game needs is built, in the same build folder the test command uses.
qm_configure "$QM_ROOT/build"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cmake --build "$QM_ROOT/build" -j "$QM_JOBS" --target quillmere quillmere_desktop >/dev/null
  exec "$QM_ROOT/build/quillmere" "$@"
fi

shots="${QM_AUTOPLAY_DIR:-$QM_ROOT/build/autoplay}"
echo "play: no display (DISPLAY and WAYLAND_DISPLAY are unset), so no window: running the headless autoplay instead"
cmake --build "$QM_ROOT/build" -j "$QM_JOBS" --target quillmere-autoplay >/dev/null
mkdir -p "$shots"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$QM_ROOT/build/tools/quillmere-autoplay" --shots "$shots"
echo "play: the autoplay's screenshots are in $shots"
