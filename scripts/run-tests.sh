#!/usr/bin/env bash
# Every test: packages, build, the unit and plug-in tests through CTest (under a virtual display when
# there is none), and the LV2 bundle check.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

run_ctest() {
  ctest --test-dir "$build" --output-on-failure -j "${PLINTH_JOBS:-$(nproc)}" "$@"
}
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
  export -f run_ctest
  export build
  xvfb-run -a bash -c run_ctest
else
  run_ctest
fi

# The saved-state reader under the fuzzer, for a bounded time.
"$root/scripts/run-fuzz.sh"
echo "all tests passed"
