#!/usr/bin/env bash
# The test command: installs what is missing, builds, runs every test through CTest
# and prints CTest's summary. Exits non-zero on any failure.
# With CI=true (or QUILLMERE_SANITIZE=1) it also builds and tests a separate
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$QM_ROOT/scripts/setup.sh"

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
status=0

qm_build "$QM_ROOT/build" -DQUILLMERE_BUILD_TESTS=ON -DQUILLMERE_BUILD_BENCH=ON
ctest --test-dir "$QM_ROOT/build" --output-on-failure --no-tests=error -j "$QM_JOBS" || status=1

if [ "${CI:-}" = "true" ] || [ "${QUILLMERE_SANITIZE:-}" = "1" ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  # Debug, so that the table consistency check runs after every move and undo as well.
  qm_build "$QM_ROOT/build-asan" -DQUILLMERE_SANITIZE=ON -DQUILLMERE_BUILD_TESTS=ON -DQUILLMERE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
  # Programs that start a Java virtual machine (folders jni/ and bridge/) run without the leak
  # check: the JVM keeps its own allocations, and its compiled code has no symbols to suppress.
  # The desktop tests (folder desktop/) start the launcher, a plain Java process, which cannot
  # load a library built with the sanitizers: they run in the normal build only.
  ctest --test-dir "$QM_ROOT/build-asan" --output-on-failure -j "$QM_JOBS" --no-tests=error -LE '^(jni|bridge|desktop|nosan)$' || status=1
  ASAN_OPTIONS="detect_leaks=0" \
    ctest --test-dir "$QM_ROOT/build-asan" --output-on-failure -j "$QM_JOBS" -L '^(jni|bridge)$' || status=1
  "$QM_ROOT/scripts/fuzz.sh" || status=1
fi

exit $status
