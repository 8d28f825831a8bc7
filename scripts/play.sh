#!/usr/bin/env bash
# The play command: installs what is missing, builds, and starts Quillmere in a window.
# Launcher options pass through (--landscape, --size WIDTHxHEIGHT, --data DIRECTORY).
# Without a display (or with one that cannot be reached) it says so and runs the headless
# autoplay instead, which plays a game to the end and writes screenshots (into build/autoplay/,
# or QM_AUTOPLAY_DIR).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$QM_ROOT/scripts/setup.sh"
# Only what the game needs is built, in the same build folder the test command uses.
qm_configure "$QM_ROOT/build"

autoplay() {
  local shots="${QM_AUTOPLAY_DIR:-$QM_ROOT/build/autoplay}"
  qm_build_with_progress "$QM_ROOT/build" quillmere-autoplay
  mkdir -p "$shots"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$QM_ROOT/build/tools/quillmere-autoplay" --shots "$shots"
  echo "play: the autoplay's screenshots are in $shots"
}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display (DISPLAY and WAYLAND_DISPLAY are unset), so no window: running the headless autoplay instead"
  autoplay
  exit 0
fi

qm_build_with_progress "$QM_ROOT/build" quillmere quillmere_desktop quillmere_class_archive
status=0
"$QM_ROOT/build/quillmere" "$@" || status=$?
# The launcher's status when no window can be opened: the display named cannot be reached.
[ "$status" -eq 3 ] || exit "$status"
echo "play: the display cannot be reached, so no window: running the headless autoplay instead"
autoplay
