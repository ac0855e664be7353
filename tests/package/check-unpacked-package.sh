#!/usr/bin/env bash
# The package as a user gets it: named and described for dpkg, lintian finds no error, and from the
# unpacked tree (dpkg -x, no root needed) the LV2 bundle validates, plinth-render loads the installed
# VST3, and plinth-render's man page carries its --help.
# usage: check-unpacked-package.sh DEB VERSION LV2_URI WORK_DIR
set -euo pipefail
deb="$1"; version="$2"; uri="$3"; work="$4"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
product="RIZURozori PLINTH"
fail() { echo "FAIL: $*"; exit 1; }

[ "$(basename "$deb")" = "plinth_${version}_amd64.deb" ] || fail "package file is $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = plinth ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = sound ] || fail "Section: $(field Section)"
depends="$(field Depends)"
echo "Depends: $depends"
# libc6 and libasound2 come only from dpkg-shlibdeps reading the binaries; libx11-6 is named by hand
# because JUCE opens it at run time.
names="$(tr ',' '\n' <<< "$depends" | sed -e 's/(.*//' -e 's/ //g')"
for dep in libc6 libstdc++6 libasound2 libfreetype6 libx11-6; do
  grep -qxF "$dep" <<< "$names" || fail "Depends lacks $dep"
done
[ "$(field Description | wc -l)" -ge 3 ] || fail "no long description"

# lintian: no error; warnings and notes are printed for the record.
report="$(lintian --fail-on error --display-info "$deb" 2>&1)" || { echo "$report"; fail "lintian reports errors"; }
echo "lintian:${report:+$'\n'$report}"

root="$work/root"
rm -rf "$work"; mkdir -p "$root"
dpkg -x "$deb" "$root"
for f in "usr/lib/vst3/$product.vst3/Contents/x86_64-linux/$product.so" "usr/lib/lv2/$product.lv2/manifest.ttl" \
  usr/bin/plinth usr/bin/plinth-render usr/share/applications/plinth.desktop \
  usr/share/icons/hicolor/48x48/apps/plinth.png usr/share/icons/hicolor/scalable/apps/plinth.svg \
  usr/share/man/man1/plinth.1.gz usr/share/man/man1/plinth-render.1.gz \
  usr/share/doc/plinth/copyright usr/share/doc/plinth/changelog.gz; do
  [ -e "$root/$f" ] || fail "missing /$f"
done
grep -qx "Exec=plinth" "$root/usr/share/applications/plinth.desktop" || fail "desktop entry does not start plinth"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root/usr/share/applications/plinth.desktop" || fail "desktop entry does not validate"
fi

"$here/../lv2/check-lv2-bundle.sh" "$root/usr/lib/lv2/$product.lv2" "$uri"

render="$root/usr/bin/plinth-render"
help="$("$render" --help)" || fail "plinth-render --help fails"
# Every line of the help is in the man page, in roff's spelling of backslashes and hyphens.
page="$(gzip -dc "$root/usr/share/man/man1/plinth-render.1.gz")"
while IFS= read -r line; do
  line="${line#"${line%%[![:space:]]*}"}"
  [ -z "$line" ] || [ "$line" = "usage:" ] && continue
  roff="${line//\\/\\e}"
  roff="${roff//-/\\-}"
  grep -qF -- "$roff" <<< "$page" || fail "man page lacks the help line: $line"
done <<< "$help"
echo "man page: every --help line present"

info="$("$render" --info --plugin "$root/usr/lib/vst3/$product.vst3")" || fail "plinth-render cannot load the installed VST3"
echo "$info" | head -n 6
grep -qx "name: $product" <<< "$info" || fail "--info names another plug-in"
grep -qx "vendor: VELTRAN" <<< "$info" || fail "--info names another vendor"
grep -qx "version: $version" <<< "$info" || fail "--info shows another version"
grep -qx "format: VST3" <<< "$info" || fail "--info did not go through the VST3"
rm -rf "$work"
echo "unpacked package OK"
