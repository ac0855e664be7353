#!/usr/bin/env bash
# The Standalone starts and shows its window with the editor in it (needs a display: run under xvfb-run).
# usage: standalone-opens-editor.sh STANDALONE_BINARY
set -uo pipefail
app="$1"
if [ -z "${DISPLAY:-}" ]; then
  echo "SKIPPED: no display (run under xvfb-run)"
  exit 77
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" "$app" > "$home/log" 2>&1 &
pid=$!
# The window holds the 1120 x 776 editor plus the Standalone's own bar. It may be mapped at a small size
# first and grow when the editor is put in, so the size is watched for a while, not taken from the first look.
found=""
size=""
big_enough=""
for _ in $(seq 1 80); do
  sleep 0.25
  kill -0 "$pid" 2> /dev/null || { echo "the Standalone exited early:"; cat "$home/log"; exit 1; }
  found=$(xwininfo -root -tree 2> /dev/null | grep '"RIZURozori PLINTH"' | head -n 1)
  [ -n "$found" ] || continue
  size=$(echo "$found" | grep -o '[0-9]*x[0-9]*+' | head -n 1 | tr -d '+')
  width=${size%x*}
  height=${size#*x}
  if [ "$width" -ge 1120 ] && [ "$height" -ge 776 ]; then big_enough=1; break; fi
done
kill "$pid" 2> /dev/null
wait "$pid" 2> /dev/null
[ -n "$found" ] || { echo "no window named RIZURozori PLINTH appeared"; exit 1; }
echo "window: $found"
[ -n "$big_enough" ] || { echo "window too small for the editor: $size"; exit 1; }
echo "Standalone shows the editor"
