#!/usr/bin/env bash
# Builds the fuzzers of the file readers (saved table, statistics, user settings, layout files,
# string files, picture headers, picture decoding) with clang's libFuzzer in build-fuzz and runs
# them all at once, each for a bounded time over a copy of its seed corpus in fuzz/corpus. A new
# fuzzer fuzz/fuzz_<name>.cpp joins by its name in the list below. QM_FUZZ_SECONDS sets the time
# per fuzzer (default 20), QM_FUZZERS the names to run (default all). Each run is held to 256 MB of
# allocations at once, the bound every reader promises. Exits non-zero when a fuzzer finds a
# crash; the input that caused it is kept in build-fuzz/artifacts-<name>/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds="${QM_FUZZ_SECONDS:-20}"
fuzzers="${QM_FUZZERS:-table stats settings layout strings picture decode}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found, fuzzers skipped"
  exit 0
fi

dir="$QM_ROOT/build-fuzz"
cmake -S "$QM_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLMERE_FUZZ=ON -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF >/dev/null
targets=()
for name in $fuzzers; do targets+=("fuzz_$name"); done
cmake --build "$dir" -j "$QM_JOBS" --target "${targets[@]}"

# One fuzzer over a fresh copy of its seed corpus; its output goes to build-fuzz/fuzz_<name>.log.
run_fuzzer() {
  local name="$1"
  local corpus="$dir/corpus-$name" artifacts="$dir/artifacts-$name"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  cp "$QM_ROOT/fuzz/corpus/$name/"* "$corpus/"
  local dict=()
  [ -f "$QM_ROOT/fuzz/$name.dict" ] && dict=(-dict="$QM_ROOT/fuzz/$name.dict")
  ASAN_OPTIONS="detect_leaks=1" "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 \
    -max_len=16384 -malloc_limit_mb=256 "${dict[@]}" -artifact_prefix="$artifacts/" "$corpus" \
    >"$dir/fuzz_$name.log" 2>&1
}

# Every fuzzer at once, each on a core of its own; the results in the order of the list.
pids=()
for name in $fuzzers; do
  run_fuzzer "$name" &
  pids+=($!)
done
status=0
i=0
for name in $fuzzers; do
  log="$dir/fuzz_$name.log"
  if wait "${pids[$i]}"; then
    echo "fuzz_$name: no crash in ${seconds} s ($(grep -o "Done [0-9]* runs" "$log" | tail -n 1 | cut -d" " -f2) executions, $(ls "$dir/corpus-$name" | wc -l) corpus inputs)"
  else
    echo "fuzz_$name: FAILED, see $log and $dir/artifacts-$name" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
  i=$((i + 1))
done
exit $status
