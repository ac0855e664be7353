#!/usr/bin/env bash
# Fresh machine to running plug-in: packages, build, install for this user, then the demo render.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
"$root/scripts/install-plugins.sh"
"$build/tools/plinth-render" --info --plugin "$HOME/.vst3/RIZURozori PLINTH.vst3"
"$build/tools/plinth-render" --demo "$root/out/demo" --plugin "$HOME/.vst3/RIZURozori PLINTH.vst3"
echo "demo renders in $root/out/demo"
