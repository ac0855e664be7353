#!/usr/bin/env bash
# The LV2 bundle names our absolute URI and its Turtle files are valid LV2.
# usage: check-lv2-bundle.sh BUNDLE_DIR URI
set -euo pipefail
bundle="$1"
uri="$2"

[ -f "$bundle/manifest.ttl" ] || { echo "no manifest.ttl in $bundle"; exit 1; }
grep -q "<$uri>" "$bundle/manifest.ttl" || { echo "manifest.ttl does not name <$uri>"; exit 1; }
if grep -q "JUCE/Debian\|<RIZURozori" "$bundle"/*.ttl; then
  echo "a Turtle file uses a relative plug-in URI"; exit 1
fi

for ttl in "$bundle"/*.ttl; do
  sordi "$ttl" > /dev/null || { echo "sordi cannot parse $ttl"; exit 1; }
done

if command -v lv2_validate > /dev/null; then
  out=$(lv2_validate "$bundle"/*.ttl 2>&1) || { echo "$out"; exit 1; }
  if echo "$out" | grep -qi "error"; then echo "$out"; exit 1; fi
  echo "$out" | tail -n 5
fi
echo "LV2 bundle OK: $uri"
