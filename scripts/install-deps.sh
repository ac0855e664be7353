#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Non-interactive, skips packages that are already present, works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache git
  juce-modules-source lv2-dev sordi lilv-utils
  libjack-jackd2-dev libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
  libgl-dev libcurl4-gnutls-dev
  libgtest-dev googletest libbenchmark-dev
  libhwy-dev
  clang libclang-rt-14-dev
  xvfb xauth x11-utils fonts-noto-core libxtst-dev
  dpkg-dev file lintian desktop-file-utils
)
# Ardour (and jalv) for the end-to-end test in a real DAW; the test skips, saying so, when they cannot
# be installed. The host benchmark's keyed peers come from the same packages: Ardour's ACE compressor and
# the LSP sidechain gate.
optional=()
if [ "${PLINTH_WITH_DAW:-0}" = 1 ]; then
  optional+=(ardour lsp-plugins-lv2 jackd2)
fi

# The Windows build (scripts/build-windows.sh): the mingw-w64 cross compilers with POSIX threads, mingw's
# zlib, Wine to run what it builds, NSIS for the installer, and dpkg-dev for the source packages it builds
# its other libraries from.
if [ "${1:-}" = windows ]; then
  packages=(cmake ccache pkg-config juce-modules-source fonts-noto-core dpkg-dev xvfb xauth
            mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
            wine wine64 nsis file x11-utils python3)
  optional=()
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -E "$@"; fi; }
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
missing_optional=()
for p in "${optional[@]}"; do installed "$p" || missing_optional+=("$p"); done

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

run apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  run apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_optional[@]} -gt 0 ]; then
  echo "install-deps: installing optional ${missing_optional[*]}"
  run apt-get install -y -qq --no-install-recommends "${missing_optional[@]}" ||
    echo "install-deps: could not install ${missing_optional[*]}; the tests that need them will be skipped"
fi
