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
