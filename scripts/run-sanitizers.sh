#!/usr/bin/env bash
# The unit tests and the host conformance suite under AddressSanitizer + UndefinedBehaviorSanitizer, and the
# concurrency tests (engine and metering hand-overs) under ThreadSanitizer. Each has its own build folder.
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
  # -O1 and line tables only: what the sanitizer reports need, at a fraction of the compile time of -O2 -g.
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINTH_SANITIZE_ADDRESS=ON \
    -DPLINTH_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
  # Only what the tests need: the Standalone and JUCE's LV2 hosting (the "lv2_" tests) add build time and no
  # test here; the plug-in tests build the VST3 and the LV2 they load. The framework is compiled once, in the
  # plug-in's shared code, which the tests link too.
  cmake --build "$build" -j "$jobs" --target plinth_engine_tests plinth_engine_allocation_tests \
    plinth_metering_tests plinth_metering_allocation_tests plinth_plugin_tests plinth_conformance_tests \
    plinth_editor_tests plinth_bare_display_tests plinth_frame_order_tests
  # JUCE keeps a few singletons alive until exit; leaks are not what this pass looks for.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_odr_violation=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  with_display ctest --test-dir "$build" --output-on-failure -j "$jobs" -E "render_|RenderPlot|plinth_render_tests|lv2_|ardour|standalone|soak_|guide_"
  unset ASAN_OPTIONS UBSAN_OPTIONS
fi

if [ "$which" = thread ] || [ "$which" = all ]; then
  # The concurrency tests live in the plain C++ engine and metering: a real reader thread against a real
  # writer for every lock-free hand-over (cycle position, scope frames, waveform lanes).
  build="$root/build-tsan"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLINTH_SANITIZE_THREAD=ON \
    -DPLINTH_ENGINE_ONLY=ON -DPLINTH_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
  cmake --build "$build" -j "$jobs" --target plinth_engine_tests plinth_metering_tests
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  ctest --test-dir "$build" --output-on-failure -j "$jobs" -R "Concurrency|Torn|ReaderThread"
fi
echo "sanitizer passes clean"
