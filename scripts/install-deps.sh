#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the tools need.
# Non-interactive, skips packages that are already present, works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache git
  juce-modules-source lv2-dev sordi lilv-utils
  libasound2-dev libfreetype-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
  libgl-dev libcurl4-gnutls-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-noto-core
)
if [ "${PLINTH_WITH_ARDOUR:-0}" = 1 ]; then
  packages+=(ardour)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -E "$@"; fi; }

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
run apt-get update -qq
run apt-get install -y -qq --no-install-recommends "${missing[@]}"
