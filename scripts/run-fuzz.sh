#!/usr/bin/env bash
# Fuzzes the saved-state reader for a bounded time (default 60 s) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer. Any crash, sanitizer report or broken invariant fails the run.
set -euo pipefail
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${PLINTH_FUZZ_SECONDS:-60}"
# -O1 and line tables only: enough for the reports, and much quicker to compile than -O2 -g.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPLINTH_BUILD_FUZZER=ON -DPLINTH_SANITIZE_ADDRESS=ON -DPLINTH_BUILD_TESTS=OFF -DPLINTH_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG"
cmake --build "$build" -j "${PLINTH_JOBS:-$(nproc)}" --target plinth_state_fuzzer
corpus="$build/fuzz-corpus"
rm -rf "$corpus"; mkdir -p "$corpus"
cp "$root"/tests/fuzz/corpus/* "$corpus/"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/tests/fuzz/plinth_state_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$build/" "$corpus"
