# Shared by the play and test commands: where the build lives and how to build it.
QM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QM_JOBS="${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# qm_configure <build-dir> [extra cmake arguments...]
qm_configure() {
  local dir="$1"; shift
  cmake -S "$QM_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# qm_build <build-dir> [extra cmake arguments...]: configures, then builds everything.
qm_build() {
  local dir="$1"; shift
  qm_configure "$dir" "$@"
  cmake --build "$dir" -j "$QM_JOBS"
}

# qm_build_with_progress <build-dir> <target...>: builds the targets, showing one progress line
# ("build: 12/388", rewritten in place on a terminal) and every line of the compiler's and the
# build tool's own output (errors, warnings) in full. Returns the build's status.
qm_build_with_progress() {
  local dir="$1"; shift
  local line shown=""
  echo "build: building $* in $dir"
  # The build's own status decides (PIPESTATUS), whatever pipefail says.
  if cmake --build "$dir" -j "$QM_JOBS" --target "$@" 2>&1 | {
    while IFS= read -r line; do
      case "$line" in
        "["[0-9]*"/"[0-9]*"]"*)
          shown="${line%%]*}"
          if [ -t 1 ]; then printf '\rbuild: %s' "${shown#[}"; fi ;;
        "ninja: no work to do.") ;;
        *)
          if [ -t 1 ] && [ -n "$shown" ]; then printf '\n'; shown=""; fi
          printf '%s\n' "$line" ;;
      esac
    done
    if [ -t 1 ] && [ -n "$shown" ]; then printf '\n'; fi
  }; [ "${PIPESTATUS[0]}" -eq 0 ]; then
    echo "build: done"
  else
    echo "build: failed (the errors are above)" >&2
    return 1
  fi
}
