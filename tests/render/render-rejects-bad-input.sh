#!/usr/bin/env bash
# Bad input gets a clear message and a non-zero exit, never a crash or a half-written output.
# usage: render-rejects-bad-input.sh RENDER_TOOL WORK_DIR [VST3_BUNDLE]
set -uo pipefail
render="$1"; work="$2"; vst3="${3:-}"
rm -rf "$work"; mkdir -p "$work"
"$render" --generate 1 --rate 44100 --output "$work/at44k.wav" > /dev/null || { echo "setup render failed"; exit 1; }
"$render" --generate 1 --output "$work/at48k.wav" > /dev/null || { echo "setup render failed"; exit 1; }
printf 'RIFF0000WAVEjunkjunkjunk' > "$work/broken.wav"

failures=0
expect_failure() {
  local what="$1" pattern="$2"; shift 2
  local out="$work/out.wav"
  rm -f "$out"
  local msg
  msg=$("$render" "$@" --output "$out" 2>&1 >/dev/null)
  local rc=$?
  if [ $rc -eq 0 ] || [ $rc -gt 2 ]; then echo "FAIL $what: exit code $rc"; failures=$((failures+1)); fi
  if ! echo "$msg" | grep -qi -- "$pattern"; then echo "FAIL $what: message '$msg'"; failures=$((failures+1)); fi
  if [ -e "$out" ]; then echo "FAIL $what: output written"; failures=$((failures+1)); fi
  ls "$work" | grep -q '_temp' && { echo "FAIL $what: temporary file left"; failures=$((failures+1)); }
  echo "ok $what: $msg"
}

expect_failure "missing program" "not found" --input "$work/nope.wav"
expect_failure "unreadable program" "not a readable WAV" --input "$work/broken.wav"
expect_failure "program at another rate" "Hz" --input "$work/at44k.wav"
expect_failure "key at another rate" "Hz" --input "$work/at48k.wav" --key "$work/at44k.wav"
expect_failure "missing key" "not found" --input "$work/at48k.wav" --key "$work/nope.wav"
expect_failure "unknown parameter" "unknown parameter" --generate 1 --set loudness=3
expect_failure "value out of range" "out of range" --generate 1 --set depth=99
expect_failure "value not a number" "number" --generate 1 --set depth=abc
expect_failure "unknown option" "unknown option" --generate 1 --frobnicate
if [ "${PLINTH_RENDER_ARGUMENTS_ARE_UTF16:-0}" = 1 ]; then
  # Windows hands a program its command line as UTF-16 text: a byte that is no UTF-8 arrives as a character of
  # the system's code page, and the value is then no number.
  expect_failure "argument not UTF-8" "number" --generate 1 --set "$(printf 'depth=\xf9')"
else
  expect_failure "argument not UTF-8" "UTF-8" --generate 1 --set "$(printf 'depth=\xf9')"
fi
expect_failure "bad state file" "state file" --generate 1 --state "$work/nope.state"
if [ -n "$vst3" ]; then
  # A state of the other kind: the plug-in's own given to the hosted VST3, a host's VST3 state in-process.
  "$render" --generate 0.1 --set depth=13 --output "$work/s.wav" --save-state "$work/own.state" > /dev/null
  "$render" --generate 0.1 --set depth=13 --output "$work/s.wav" --save-state "$work/host.state" \
    --plugin "$vst3" > /dev/null
  expect_failure "own state to the VST3" "without --plugin" --generate 1 --state "$work/own.state" --plugin "$vst3"
  expect_failure "host state in-process" "with --plugin" --generate 1 --state "$work/host.state"
fi
expect_failure "unwritable output dir" "could not" --generate 1 --gain-csv "$work/no/such/dir/gain.csv"

[ $failures -eq 0 ] || exit 1
