#!/usr/bin/env bash
# The same sound and the same sessions on Windows and Linux: every case of the in-process comparison rendered
# through the Windows VST3 (under Wine) and through the Linux VST3 gives the same audio and the same gain,
# sample for sample; and a state saved on one platform loads on the other to the same parameter values, A/B
# comparison and editor settings (each side saves what it loaded, and every save is the same file).
# usage: windows-matches-linux.sh WINDOWS_RENDER WINDOWS_VST3 LINUX_RENDER LINUX_VST3 WORK_DIR
# Skipped (77) when the Linux build is not there.
set -euo pipefail
win_render="$1"; win_vst3="$2"; linux_render="$3"; linux_vst3="$4"; work="$5"
if [ ! -x "$linux_render" ] || [ ! -d "$linux_vst3" ]; then
  echo "SKIPPED: no Linux build at $linux_render and $linux_vst3 to compare with"
  exit 77
fi
rm -rf "$work"; mkdir -p "$work"
# Paths as the Windows tool reads them: the build machine's root is drive Z: under Wine.
w() { echo "Z:$1"; }

failures=0
compare_renders() {
  local name="$1"; shift
  "$linux_render" "$@" --output "$work/$name-linux.wav" --gain-csv "$work/$name-linux.csv" --plugin "$linux_vst3" > /dev/null
  "$win_render" "$@" --output "$(w "$work/$name-windows.wav")" --gain-csv "$(w "$work/$name-windows.csv")" \
    --plugin "$win_vst3" > /dev/null
  if cmp -s "$work/$name-linux.wav" "$work/$name-windows.wav" && cmp -s "$work/$name-linux.csv" "$work/$name-windows.csv"; then
    echo "$name: identical on Windows and Linux"
  else
    echo "FAIL $name: the Windows render differs from the Linux one"
    failures=$((failures + 1))
  fi
}

source "$(dirname "${BASH_SOURCE[0]}")/../render/render-cases.sh"
render_cases compare_renders
compare_renders demo-rate --generate 2 --kick-train --set mode=1 --preset 4 --rate 44100 --block 1024

# A session with everything in it: a preset and edits, the inactive A/B slot and the editor's settings.
"$linux_render" --generate 0.1 --preset 3 --set depth=13 --set threshold=-27 --output "$work/s.wav" \
  --save-state "$work/base.state" > /dev/null
python3 - "$work/base.state" "$work/session.state" <<'PY'
import re, struct, sys
data = open(sys.argv[1], "rb").read()
magic, size = data[:4], struct.unpack("<I", data[4:8])[0]
xml = data[8:8 + size].rstrip(b"\0").decode("utf-8")
params = re.findall(r'<PARAM id="([^"]+)" value="([^"]+)"', xml)
slot = " ".join('%s="%s"' % (i, "0.25" if i == "depth" else "0.5") for i, _ in params)  # normalised values
extra = ('<COMPARISON version="6" active="B" %s/>' % slot
         + '<EDITOR version="1" width="1300" snap="8" patternSnap="32" scopeMs="1000" showReference="1" '
           'waveform="3" kickWaveform="2"/>')
xml = re.sub(r"<COMPARISON[^>]*/>|<EDITOR[^>]*/>", "", xml).replace("</PLINTH>", extra + "</PLINTH>")
body = xml.encode("utf-8") + b"\0"
open(sys.argv[2], "wb").write(magic + struct.pack("<I", len(body)) + body)
PY
# The plug-in's own state (what a host stores inside its VST3 state), read and written by each platform's build.
save_with() { # PLATFORM IN OUT: load a state, save it again
  if [ "$1" = linux ]; then
    "$linux_render" --generate 0.1 --state "$2" --output "$work/s.wav" --save-state "$3" > /dev/null
  else
    "$win_render" --generate 0.1 --state "$(w "$2")" --output "$(w "$work/s.wav")" --save-state "$(w "$3")" > /dev/null
  fi
}
save_with linux "$work/session.state" "$work/linux.state"
save_with windows "$work/session.state" "$work/windows.state"
save_with windows "$work/linux.state" "$work/linux-then-windows.state"
save_with linux "$work/windows.state" "$work/windows-then-linux.state"
for f in windows linux-then-windows windows-then-linux; do
  if cmp -s "$work/linux.state" "$work/$f.state"; then
    echo "state: $f save is the Linux save"
  else
    echo "FAIL state: the $f save differs from the Linux one"
    failures=$((failures + 1))
  fi
done
# What survived is what was written: 53 values, the B slot and the editor settings.
if python3 - "$work/linux.state" <<'PY'
import re, sys
xml = open(sys.argv[1], "rb").read()[8:].decode("utf-8", "replace")
ok = (len(re.findall(r"<PARAM ", xml)) == 53 and 'active="B"' in xml and 'depth="0.25"' in xml
      and 'width="1300"' in xml and 'snap="8"' in xml and 'scopeMs="1000"' in xml and 'waveform="3"' in xml)
sys.exit(0 if ok else 1)
PY
then
  echo "state: 53 values, the A/B comparison and the editor settings kept"
else
  echo "FAIL state: the saved session lost values, the comparison or the editor settings"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
