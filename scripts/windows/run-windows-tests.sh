#!/usr/bin/env bash
# Runs the Windows build's tests (CTest in build-windows/) under Wine, on a virtual display of their own:
# Wine's X11 driver cannot open the display xvfb-run makes, so this starts an Xvfb itself, and ends it and
# the Wine server when the tests are done. Extra arguments go to CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${PLINTH_WINDOWS_BUILD_DIR:-$root/build-windows}"
export PLINTH_WINE_PREFIX="${PLINTH_WINE_PREFIX:-$build/wine-prefix}"

display=""
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "run-windows-tests: no free X display number"; exit 1; }
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
finish() {
  WINEPREFIX="$PLINTH_WINE_PREFIX" wineserver -k > /dev/null 2>&1 || true
  kill "$xvfb" 2> /dev/null || true
  wait "$xvfb" 2> /dev/null || true
}
trap finish EXIT
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display"

# The prefix is made once, before the tests start in parallel.
"$build/wine-run" cmd /c exit > /dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure -j "${PLINTH_JOBS:-$(nproc)}" "$@"
