#!/usr/bin/env bash
# The Standalone starts and shows its window with the editor in it (needs a display: run under xvfb-run).
# With a key sender, it then presses Ctrl+Q in that window: the Standalone must quit as its close button does,
# by itself and cleanly, writing its settings (with the plug-in's state) on the way out.
# usage: standalone-opens-editor.sh STANDALONE_BINARY [SEND_QUIT_KEY_BINARY]
set -uo pipefail
app="$1"
send="${2:-}"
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
if [ -z "$send" ] || [ -z "$big_enough" ]; then
  kill "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
fi
[ -n "$found" ] || { echo "no window named RIZURozori PLINTH appeared"; exit 1; }
echo "window: $found"
[ -n "$big_enough" ] || { echo "window too small for the editor: $size"; exit 1; }
echo "Standalone shows the editor"
[ -n "$send" ] || exit 0

# A key pressed while the new window is still taking the input focus can go nowhere: press again after a
# while, as a user would, three times at most.
for press in 1 2 3; do
  sleep 0.5
  kill -0 "$pid" 2> /dev/null || break
  "$send" "RIZURozori PLINTH" || { kill "$pid" 2> /dev/null; echo "could not press Ctrl+Q in the window"; exit 1; }
  for _ in $(seq 1 12); do
    kill -0 "$pid" 2> /dev/null || break 2
    sleep 0.25
  done
done
if kill -0 "$pid" 2> /dev/null; then
  kill "$pid" 2> /dev/null
  wait "$pid" 2> /dev/null
  echo "Ctrl+Q did not quit the Standalone"
  exit 1
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "the Standalone ended with status $status:"; cat "$home/log"; exit 1; }
settings="$home/.config/RIZURozori PLINTH.settings"
grep -q "filterState" "$settings" 2> /dev/null || { echo "no plug-in state saved on quit in $settings"; exit 1; }
echo "Ctrl+Q quit the Standalone (press $press) and saved its settings"
