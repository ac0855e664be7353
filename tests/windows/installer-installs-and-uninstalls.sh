#!/usr/bin/env bash
# The Windows installer in a fresh Wine prefix: a silent install (/S) puts the VST3 where hosts look, the
# Standalone, the render tool, the guide and the licence in Program Files, the Start-menu entries and the
# uninstall entry; the installed render tool loads the installed VST3 and ducks; a silent uninstall leaves
# nothing of PLINTH behind.
# usage: installer-installs-and-uninstalls.sh WINE_RUN SETUP_EXE WORK_DIR
set -euo pipefail
wine_run="$1"; setup="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
export PLINTH_WINE_PREFIX="$work/prefix"
prefix="$PLINTH_WINE_PREFIX"
failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAIL: $1"; failures=$((failures + 1)); fi; }
wait_wine() { WINEPREFIX="$prefix" wineserver -w; }

"$wine_run" "$setup" /S
wait_wine

vst3="$prefix/drive_c/Program Files/Common Files/VST3/RIZURozori PLINTH.vst3"
app="$prefix/drive_c/Program Files/VELTRAN/PLINTH"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/RIZURozori PLINTH"
check "the VST3 module is in Common Files\\VST3" "[ -s \"$vst3/Contents/x86_64-win/RIZURozori PLINTH.vst3\" ]"
check "the Standalone" "[ -s \"$app/RIZURozori PLINTH.exe\" ]"
check "plinth-render.exe" "[ -s \"$app/plinth-render.exe\" ]"
check "the guide with its pictures" "[ -s \"$app/guide/guide.md\" ] && [ -n \"\$(ls \"$app/guide/pictures\")\" ]"
check "the licence and the readme" "[ -s \"$app/LICENSE.txt\" ] && [ -s \"$app/README.txt\" ]"
check "the uninstaller" "[ -s \"$app/Uninstall.exe\" ]"
check "Start-menu entries for the Standalone and the guide" \
  "[ -f \"$menu/RIZURozori PLINTH.lnk\" ] && [ -f \"$menu/RIZURozori PLINTH User Guide.lnk\" ]"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VELTRAN PLINTH'
"$wine_run" reg query "$key" /reg:64 > "$work/uninstall-entry.txt" 2>&1 || true
tr -d '\r' < "$work/uninstall-entry.txt" > "$work/uninstall-entry.unix.txt"
check "the uninstall entry names PLINTH 0.4.1 by VELTRAN" \
  "grep -q 'DisplayName.*RIZURozori PLINTH' \"$work/uninstall-entry.unix.txt\" && grep -q 'DisplayVersion.*0.4.1' \"$work/uninstall-entry.unix.txt\" && grep -q 'Publisher.*VELTRAN' \"$work/uninstall-entry.unix.txt\""

# The installed tool with the installed plug-in, by the paths a Windows user would type.
"$wine_run" "$app/plinth-render.exe" --plugin 'C:\Program Files\Common Files\VST3\RIZURozori PLINTH.vst3' \
  --generate 2 --set depth=18 --output 'C:\render.wav' --gain-csv 'C:\gain.csv' > "$work/render.txt" 2>&1 || true
check "the installed render tool ducks through the installed VST3" \
  "[ -s \"$prefix/drive_c/render.wav\" ] && grep -q . \"$prefix/drive_c/gain.csv\""

"$wine_run" "$app/Uninstall.exe" /S
wait_wine
left=$(find "$prefix/drive_c" "$prefix"/*.reg \( -iname '*plinth*' -o -iname 'VELTRAN' \) 2> /dev/null | grep -v '/drive_c/render.wav\|/drive_c/gain.csv' || true)
registry_left=$(grep -il 'plinth' "$prefix"/*.reg || true)
check "nothing of PLINTH is left after uninstalling" "[ -z \"$left\" ] && [ -z \"$registry_left\" ]"
[ -z "$left" ] || echo "left behind: $left"
[ -z "$registry_left" ] || grep -i -n 'plinth' "$prefix"/*.reg | head -n 5

[ "$failures" -eq 0 ] || exit 1
echo "installer: installs and uninstalls cleanly"
