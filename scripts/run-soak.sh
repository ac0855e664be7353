#!/usr/bin/env bash
# The soak (a long, busy session with the built VST3: automation, state restores, editor work, transport
# and configuration changes) under AddressSanitizer + UBSan with leak checking, and under ThreadSanitizer.
# Each sanitizer has its own build folder; the run uses a virtual display large enough for the editor.
#   scripts/run-soak.sh [SECONDS] [address|thread|all]      (default: 120 s, all)
# An hour by hand: scripts/run-soak.sh 3600 address
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
seconds="${1:-120}"
which="${2:-all}"
jobs="${PLINTH_JOBS:-$(nproc)}"

run_on_display() {
  # The editor is 1120 x 776 at 100 % and grows to 1680 x 1164: the screen holds it whole, so that every
  # click of the soak lands where it aims.
  xvfb-run -a -s "-screen 0 1920x1280x24" "$@"
}

soak_in() {
  local build="$1" sanitizer="$2"
  shift 2
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DPLINTH_SANITIZE_${sanitizer}=ON" \
    -DPLINTH_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" > /dev/null
  cmake --build "$build" -j "$jobs" --target plinth_soak
  run_on_display "$build/tests/soak/plinth_soak" "--seconds=$seconds" "$@"
}

if [ "$which" = address ] || [ "$which" = all ]; then
  echo "soak under ASan+UBSan for $seconds s"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_odr_violation=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    LSAN_OPTIONS="suppressions=$root/tests/soak/lsan.supp:print_suppressions=0" \
    soak_in "$root/build-asan" ADDRESS
fi
if [ "$which" = thread ] || [ "$which" = all ]; then
  echo "soak under TSan for $seconds s"
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/soak/tsan.supp" \
    soak_in "$root/build-tsan-host" THREAD
fi
echo "soak passed under the sanitizers"
