#!/usr/bin/env bash
# Configures and builds everything into build/ (Release). Extra arguments go to CMake's configure step.
set -euo pipefail
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PLINTH_BUILD_DIR:-$root/build}"
jobs="${PLINTH_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" -j "$jobs"
