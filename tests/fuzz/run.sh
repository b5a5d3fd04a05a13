#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build directory and
# runs each for a while with a fixed seed over a working copy of its seed
# corpus. Any crash, sanitizer report or broken check fails the run; the
# input that caused it is left in <build>/crashes/<target>/ and belongs in
# tests/fuzz/regressions/<target>/ once the fault is mended.
#   tests/fuzz/run.sh [seconds per target, default 60] [build dir]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
build=$(realpath -m "${2:-build-fuzz}")
jobs=$(nproc 2>/dev/null || echo 2)

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S tests/fuzz -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$jobs"

# Scratch directories of the targets go below the build directory.
export TMPDIR="$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

targets=(config level highscore tape packet extras times room ws)
pids=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  crashes="$build/crashes/$t"
  rm -rf "$work" "$crashes"
  mkdir -p "$work" "$crashes"
  cp tests/fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  cp tests/fuzz/regressions/"$t"/* "$work"/ 2>/dev/null || true
  rm -f "$work"/README
  # Quiet: the readers report every odd line, which is noise here; libFuzzer
  # keeps its own copy of stderr for crash reports.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/fuzz_$t" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$work" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: clean, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz_$t.log" | grep -o '[0-9]*$') inputs"
  else
    failed=1
    echo "fuzz_$t: FAILED, see $build/fuzz_$t.log; inputs in $build/crashes/$t/"
    tail -n 60 "$build/fuzz_$t.log"
  fi
done
exit $failed
