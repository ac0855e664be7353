#!/usr/bin/env bash
# Every test: packages (Ardour included, when it can be installed), build, then through CTest the unit
# tests, the plug-in and hosted-VST3 tests, the host conformance suite, the render and LV2 bundle checks
# and the Ardour end-to-end test (under a virtual display when there is none); then the state fuzzer
# for a minute, and the sanitizer passes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_BUILD_DIR:-$root/build}"
PLINTH_WITH_DAW=1 "$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

ctest_command=(ctest --test-dir "$build" --output-on-failure -j "${PLINTH_JOBS:-$(nproc)}")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  xvfb-run -a "${ctest_command[@]}"
else
  "${ctest_command[@]}"
fi

# The saved-state reader under the fuzzer, for a bounded time.
"$root/scripts/run-fuzz.sh"

# The unit tests and the conformance suite under ASan+UBSan, the concurrency tests under TSan.
"$root/scripts/run-sanitizers.sh" all
echo "all tests passed"
