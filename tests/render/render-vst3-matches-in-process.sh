#!/usr/bin/env bash
# A render through the built VST3 (JUCE's VST3 hosting) equals the in-process render sample for sample.
# usage: render-vst3-matches-in-process.sh RENDER_TOOL VST3_BUNDLE WORK_DIR
set -euo pipefail
render="$1"; plugin="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"

run_case() {
  local name="$1"; shift
  "$render" "$@" --output "$work/$name-local.wav" --gain-csv "$work/$name-local.csv" > /dev/null
  "$render" "$@" --output "$work/$name-vst3.wav" --gain-csv "$work/$name-vst3.csv" --plugin "$plugin" > /dev/null
  cmp "$work/$name-local.wav" "$work/$name-vst3.wav" || { echo "$name: audio differs"; exit 1; }
  cmp "$work/$name-local.csv" "$work/$name-vst3.csv" || { echo "$name: gain differs"; exit 1; }
  echo "$name: identical"
}

source "$(dirname "${BASH_SOURCE[0]}")/render-cases.sh"
render_cases run_case
