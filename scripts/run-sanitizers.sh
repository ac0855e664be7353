#!/usr/bin/env bash
# The unit tests and the host conformance suite under AddressSanitizer + UndefinedBehaviorSanitizer, and the
# concurrency tests under ThreadSanitizer. Each sanitizer has its own build folder.
#   scripts/run-sanitizers.sh [address|thread|all]   (default all)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
which="${1:-all}"
jobs="${PLINTH_JOBS:-$(nproc)}"

with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then xvfb-run -a "$@"; else "$@"; fi
}

if [ "$which" = address ] || [ "$which" = all ]; then
  build="$root/build-asan"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINTH_SANITIZE_ADDRESS=ON \
    -DPLINTH_BUILD_BENCH=OFF
  cmake --build "$build" -j "$jobs"
  # JUCE keeps a few singletons alive until exit; leaks are not what this pass looks for.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_odr_violation=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  with_display ctest --test-dir "$build" --output-on-failure -j "$jobs" -E "render_"
  unset ASAN_OPTIONS UBSAN_OPTIONS
fi

if [ "$which" = thread ] || [ "$which" = all ]; then
  build="$root/build-tsan"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINTH_SANITIZE_THREAD=ON \
    -DPLINTH_BUILD_BENCH=OFF
  cmake --build "$build" -j "$jobs" --target plinth_engine_tests plinth_metering_tests plinth_conformance_tests
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  # The tests where a real reader runs against a real writer, and automation or state calls race the
  # audio thread.
  with_display ctest --test-dir "$build" --output-on-failure -j "$jobs" \
    -R "Concurrency|Concurrent|ReaderThread|Thread|Torn|AutomationAndState|EditorLifecycle"
fi
echo "sanitizer passes clean"
