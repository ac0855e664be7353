#!/usr/bin/env bash
# Fuzzes what comes from outside for a bounded time, built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer: the saved-state reader (state), what a person types into value boxes, timing
# labels and the scope overview (entry), and the render tool's command line and WAV input (render-input).
# Any crash, sanitizer report or broken invariant fails the run.
#   scripts/run-fuzz.sh [SECONDS] [state|entry|render-input|all] [keep]
# SECONDS is per target (default 60, or PLINTH_FUZZ_SECONDS). Each run starts from the kept corpus in
# tests/fuzz/corpus/TARGET; with "keep", what the run found is merged back into it, minimised to the inputs
# that add coverage, to be committed (a long run by hand: scripts/run-fuzz.sh 3600 all keep).
set -euo pipefail
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-${PLINTH_FUZZ_SECONDS:-60}}"
which="${2:-all}"
keep="${3:-}"
case "$which" in
  state | entry | render-input) targets=("$which") ;;
  all) targets=(state entry render-input) ;;
  *) echo "usage: run-fuzz.sh [SECONDS] [state|entry|render-input|all] [keep]" >&2; exit 2 ;;
esac

# -O1 and line tables only: enough for the reports, and much quicker to compile than -O2 -g.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLINTH_BUILD_FUZZER=ON -DPLINTH_SANITIZE_ADDRESS=ON -DPLINTH_BUILD_TESTS=OFF -DPLINTH_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" > /dev/null
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

for target in "${targets[@]}"; do
  binary="plinth_${target//-/_}_fuzzer"
  cmake --build "$build" -j "${PLINTH_JOBS:-$(nproc)}" --target "$binary"
  kept="$root/tests/fuzz/corpus/$target"
  corpus="$build/fuzz-corpus/$target"
  rm -rf "$corpus"; mkdir -p "$corpus" "$kept"
  cp "$kept"/. "$corpus/" -r
  echo "fuzzing $target for $seconds s"
  "$build/tests/fuzz/$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$build/$target-" "$corpus"
  if [ "$keep" = keep ]; then
    "$build/tests/fuzz/$binary" -merge=1 "$kept" "$corpus" 2>&1 | tail -n 2
  fi
done
echo "fuzzing passed: ${targets[*]}"
