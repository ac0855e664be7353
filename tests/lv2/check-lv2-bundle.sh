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

# Listed as a dynamics processor, with the ten factory presets under their names and no nameless preset.
grep -q "a lv2:Plugin , lv2:DynamicsPlugin ;" "$bundle/manifest.ttl" || { echo "the plug-in is not an lv2:DynamicsPlugin"; exit 1; }
if grep -q 'rdfs:label ""' "$bundle"/*.ttl; then
  echo "a Turtle file has a nameless entry"; exit 1
fi
presets=$(grep -c "a pset:Preset ;" "$bundle/manifest.ttl" || true)
[ "$presets" = 10 ] || { echo "$presets presets in manifest.ttl, not the ten factory presets"; exit 1; }

for ttl in "$bundle"/*.ttl; do
  sordi "$ttl" > /dev/null || { echo "sordi cannot parse $ttl"; exit 1; }
done

# lv2_validate cannot take paths with spaces: check a copy of the Turtle files.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp "$bundle"/*.ttl "$copy/"
out=$(lv2_validate "$copy"/*.ttl 2>&1) || true
echo "$out" | grep -i "skipping file $copy" && { echo "lv2_validate skipped a bundle file"; exit 1; }
echo "$out" | grep -q "Found [0-9]* errors" || { echo "$out"; exit 1; }

# The description has a few idioms that lv2_validate's schema check flags but that hosts rely on or
# ignore: lv2:portProperty (toggled, integer, enumeration) on patch parameters, which hosts such as JUCE's
# read to show switches and menus; doap:maintainer/doap:release on the plug-in; the wrapper's extension data and
# feature lists; and the "FactoryPreset" state key of the factory presets. Any other error fails the check.
unexpected=$(echo "$out" | awk '
  /^error:/ { if (msg != "") print msg "|" subj "|" pred; msg=$0; subj=""; pred=""; line=0; next }
  msg != "" { line++; if (line == 1) subj=$1; if (line == 2) pred=$1 }
  END { if (msg != "") print msg "|" subj "|" pred }' |
  grep -v "Subject not in domain <http://lv2plug.in/ns/lv2core#Port>|[^|]*|http://lv2plug.in/ns/lv2core#portProperty" |
  grep -v "Subject not in domain <http://usefulinc.com/ns/doap#Project>" |
  grep -v "Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData>" |
  grep -v "Object not in range <http://lv2plug.in/ns/lv2core#Feature>" |
  grep -v "plinth:FactoryPreset" |
  grep -v "^error: Use of undefined property|[^|]*|https://veltran.example/plugins/plinth:FactoryPreset" || true)
if [ -n "$unexpected" ]; then
  echo "$out"
  echo "unexpected lv2_validate errors:"
  echo "$unexpected"
  exit 1
fi
echo "$out" | tail -n 1
echo "LV2 bundle OK: $uri"
