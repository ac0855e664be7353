#!/usr/bin/env bash
# Every test: packages (Ardour included, when it can be installed), build, then through CTest the unit
# tests, the plug-in and hosted-VST3 tests, the host conformance suite, the render and LV2 bundle checks
# and the Ardour end-to-end test (under a virtual display when there is none); the Windows build and its
# tests under Wine; then the fuzzers, the sanitizer passes and the soak under each sanitizer. Each phase's
# duration is printed at the end, also when one fails.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_BUILD_DIR:-$root/build}"

phase_names=()
phase_seconds=()
report_phases() {
  local status=$? total=0 i
  echo "phase durations:"
  for i in "${!phase_names[@]}"; do
    printf '  %-28s %5d s\n' "${phase_names[$i]}" "${phase_seconds[$i]}"
    total=$((total + phase_seconds[i]))
  done
  printf '  %-28s %5d s\n' "total" "$total"
  return "$status"
}
trap report_phases EXIT
# Runs one phase (a name, then the command) and records how long it took, whether it passes or not.
phase() {
  local name="$1" start=$SECONDS status=0
  shift
  "$@" || status=$?
  phase_names+=("$name")
  phase_seconds+=($((SECONDS - start)))
  return "$status"
}

with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then xvfb-run -a "$@"; else "$@"; fi
}

phase "packages" env PLINTH_WITH_DAW=1 "$root/scripts/install-deps.sh"
phase "build" "$root/scripts/build.sh"
phase "tests (ctest)" with_display ctest --test-dir "$build" --output-on-failure -j "${PLINTH_JOBS:-$(nproc)}"
# PLINTH for Windows: cross-built, then the same suites, the installer and the comparison with the Linux build
# under Wine.
phase "windows build" "$root/scripts/build-windows.sh"
phase "windows tests (wine)" "$root/scripts/windows/run-windows-tests.sh"
# The saved-state reader, the typed entries and the render tool's command line and WAV input under the
# fuzzer, each for a bounded time from its kept corpus (long runs by hand: run-fuzz.sh 3600 all keep).
phase "fuzzers" "$root/scripts/run-fuzz.sh" "${PLINTH_FUZZ_SECONDS:-45}" state
phase "fuzzers (entry)" "$root/scripts/run-fuzz.sh" "${PLINTH_FUZZ_SECONDS:-45}" entry
phase "fuzzers (render input)" "$root/scripts/run-fuzz.sh" "${PLINTH_FUZZ_SECONDS:-45}" render-input
# The unit tests and the conformance suite under ASan+UBSan, the concurrency tests under TSan.
phase "ASan+UBSan pass" "$root/scripts/run-sanitizers.sh" address
phase "TSan pass" "$root/scripts/run-sanitizers.sh" thread
# A busy two-minute session with the built VST3 under ASan+UBSan with leak checking, then under
# ThreadSanitizer (an hour by hand: run-soak.sh 3600 address).
phase "soak ASan+UBSan" "$root/scripts/run-soak.sh" "${PLINTH_SOAK_SECONDS:-120}" address
phase "soak TSan" "$root/scripts/run-soak.sh" "${PLINTH_SOAK_SECONDS:-120}" thread
echo "all tests passed"
