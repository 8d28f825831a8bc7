# Shared by the play and test commands: where the build lives and how to build it.
QM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QM_JOBS="${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# qm_build <build-dir> [extra cmake arguments...]
qm_build() {
  local dir="$1"; shift
  cmake -S "$QM_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$QM_JOBS"
}
