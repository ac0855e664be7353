#!/usr/bin/env bash
# Builds PLINTH for 64-bit Windows on this Debian machine into build-windows/ (PLINTH_WINDOWS_BUILD_DIR):
# the VST3 bundle, the Standalone, plinth-render.exe, the tests (run under Wine by CTest) and the
# installer in build-windows/package/. Installs the cross compilers, Wine and NSIS first (skipped when
# present) and builds the Windows libraries Debian has no package of, once (cached in the build folder).
# Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${PLINTH_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"

"$root/scripts/install-deps.sh" windows
"$root/scripts/windows/build-libraries.sh" "$build/prefix" "$build/libraries"

# The installer ships the user guide with its pictures, which the Linux build makes (they are the same on
# every platform): made here when that build has none yet.
linux_build="${PLINTH_BUILD_DIR:-$root/build}"
if [ ! -f "$linux_build/docs/guide/pictures.stamp" ]; then
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$linux_build" -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$linux_build" -j "$jobs" --target plinth_guide
fi

mkdir -p "$build"
# The wrapper every Windows program runs through: Wine with this build's own prefix.
wrapper="$build/wine-run"
cat > "$wrapper" <<WRAPPER
#!/bin/sh
PLINTH_WINE_PREFIX="\${PLINTH_WINE_PREFIX:-$build/wine-prefix}" exec "$root/scripts/windows/wine-run.sh" "\$@"
WRAPPER
chmod +x "$wrapper"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows/mingw-w64-x86_64.cmake" \
  -DPLINTH_WINDOWS_PREFIX="$build/prefix" -DPLINTH_WINE_WRAPPER="$wrapper" \
  -DPLINTH_GUIDE_SOURCE_DIR="$linux_build/docs/guide" -DPLINTH_LINUX_BUILD_DIR="$linux_build" \
  -DJUCE_DIR="${PLINTH_JUCE_DIR:-/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5}" "$@"
cmake --build "$build" -j "$jobs"
