#!/usr/bin/env bash
# Builds the Debian package from an already built tree: plinth_<version>_amd64.deb in OUT_DIR (default:
# the build folder's package/ folder), then prints its path. Build first with scripts/build.sh.
# usage: make-package.sh [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_BUILD_DIR:-$root/build}"
out="${1:-$build/package}"

[ -f "$build/CPackConfig.cmake" ] || { echo "make-package: no CPackConfig.cmake in $build: build first" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/plinth_*.deb
# CPack installs the built tree into its own staging folder and packs it; the build itself is not redone.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; echo "make-package: cpack failed" >&2; exit 1; }
rm -rf "$out/_CPack_Packages"
debs=("$out"/plinth_*_amd64.deb)
[ -f "${debs[0]}" ] || { cat "$out/cpack.log" >&2; echo "make-package: no plinth_*_amd64.deb in $out" >&2; exit 1; }
echo "${debs[0]}"
