#!/usr/bin/env bash
# Copies the built VST3 and LV2 bundles into the current user's plug-in folders.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_BUILD_DIR:-$root/build}"
artefacts="$build/source/PLINTH_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/RIZURozori PLINTH.vst3" "$HOME/.lv2/RIZURozori PLINTH.lv2"
cp -R "$artefacts/VST3/RIZURozori PLINTH.vst3" "$HOME/.vst3/"
cp -R "$artefacts/LV2/RIZURozori PLINTH.lv2" "$HOME/.lv2/"
echo "installed: $HOME/.vst3/RIZURozori PLINTH.vst3"
echo "installed: $HOME/.lv2/RIZURozori PLINTH.lv2"
echo "standalone: $artefacts/Standalone/RIZURozori PLINTH"
