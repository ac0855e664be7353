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

run_case sync --generate 3 --set depth=18 --block 333
run_case custom --generate 2 --set customShape=1 --set syncNodeEnabled=1 --set syncNodePosition=30 \
  --set syncNodeDepth=80 --set division=0 --tempo 97 --start-ppq 1.3 --block 64
run_case kick-follow --generate 3 --kick-train --set mode=1 --set threshold=-24 --block 512
run_case kick-curve --generate 3 --kick-train --set mode=1 --set kickBehavior=1 --set patternEnabled=1 --block 480
run_case bypass --generate 2 --kick-train --set mode=1 --bypass 0.5:1.0 --block 256
