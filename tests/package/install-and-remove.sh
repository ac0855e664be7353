#!/usr/bin/env bash
# Installs the package for real (dpkg -i), uses it from its installed place, purges it, and checks that
# nothing it brought is left: no file or folder that was not there before, no trace in dpkg's database.
# Needs root; skipped (77) without it, or when a plinth package is already installed (left alone).
# usage: install-and-remove.sh DEB
set -euo pipefail
deb="$1"
product="RIZURozori PLINTH"
fail() { echo "FAIL: $*"; exit 1; }

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if dpkg-query -W -f='${Status}' plinth 2>/dev/null | grep -q "installed"; then
  echo "SKIP: a plinth package is already installed on this machine; it is left alone"
  exit 77
fi

# Every path the package holds, and which of them exist before the install.
mapfile -t paths < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^\.\?$')
before=()
for p in "${paths[@]}"; do [ -e "$p" ] && before+=("$p"); done

cleanup() { dpkg-query -W plinth > /dev/null 2>&1 && dpkg --purge plinth > /dev/null 2>&1 || true; }
trap cleanup EXIT

export DEBIAN_FRONTEND=noninteractive
dpkg -i "$deb" || fail "dpkg -i fails (missing dependencies?)"
[ "$(dpkg-query -W -f='${Status}' plinth)" = "install ok installed" ] || fail "dpkg does not list plinth as installed"
plinth-render --help > /dev/null || fail "the installed plinth-render does not run"
plinth-render --info --plugin "/usr/lib/vst3/$product.vst3" | grep -qx "vendor: VELTRAN" ||
  fail "the installed plinth-render cannot load the installed VST3"
[ -f "/usr/lib/lv2/$product.lv2/manifest.ttl" ] || fail "no LV2 bundle in /usr/lib/lv2"

dpkg --purge plinth || fail "dpkg --purge fails"
left=()
for p in "${paths[@]}"; do
  [ -e "$p" ] || continue
  printf '%s\n' "${before[@]}" | grep -qxF -- "$p" || left+=("$p")
done
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
if dpkg-query -W plinth > /dev/null 2>&1 && [ -n "$(dpkg-query -W -f='${Status}' plinth | grep -v not-installed)" ]; then
  fail "dpkg still knows plinth: $(dpkg-query -W -f='${Status}' plinth)"
fi
compgen -G "/var/lib/dpkg/info/plinth.*" > /dev/null && fail "dpkg keeps $(ls /var/lib/dpkg/info/plinth.*)"
echo "installed ${#paths[@]} paths, used, purged: nothing left behind"
