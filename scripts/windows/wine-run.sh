#!/usr/bin/env bash
# Runs a Windows program under Wine the way every Windows test and tool of this project does: in the Wine
# prefix given by PLINTH_WINE_PREFIX (never ~/.wine), with Wine's debug chatter off and its Mono and Gecko
# installers disabled, so that nothing ever prompts or downloads. The prefix is made on first use.
# usage: wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
: "${PLINTH_WINE_PREFIX:?PLINTH_WINE_PREFIX names the Wine prefix to use}"
export WINEPREFIX="$PLINTH_WINE_PREFIX"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# winemenubuilder would copy every Start-menu entry a program makes into the desktop menus of the real home.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$(dirname "$WINEPREFIX")"
  # Several tests may start at once: one of them makes the prefix, the others wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i > /dev/null 2>&1
      wineserver -w
    fi
  ) 9> "$WINEPREFIX.lock"
fi
exec wine "$@"
