#!/usr/bin/env bash
# Builds, static and for 64-bit Windows, the libraries Debian has no mingw package of: libpng and libjpeg
# (the framework decodes images with them), Highway (the engine's SIMD, with run-time dispatch), GoogleTest
# and Google Benchmark. Their sources are Debian's own source packages, fetched with `apt-get source` through
# a private source list made from the archive this machine already uses (nothing in /etc/apt changes).
# Usage: build-libraries.sh PREFIX WORK_DIR. Skips everything when PREFIX already holds this set.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="$1"
work="$2"
toolchain="$root/cmake/windows/mingw-w64-x86_64.cmake"
jobs="${PLINTH_JOBS:-$(nproc)}"
packages=(libpng1.6 libjpeg-turbo highway googletest benchmark)
stamp="$prefix/.plinth-libraries"
wanted="${packages[*]} $(sha256sum "$0" "$toolchain" | sha256sum | cut -c1-16)"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
  echo "build-libraries: Windows libraries present in $prefix"
  exit 0
fi

mkdir -p "$work/lists/partial" "$work/src"
# The machine's own archive, as source: every deb822 "Types: deb" stanza and every one-line "deb " entry
# becomes its deb-src twin.
sources="$work/plinth-deb-src.sources"
list="$work/plinth-deb-src.list"
: > "$sources"
: > "$list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed -e 's/^Types:.*$/Types: deb-src/' "$f" >> "$sources" && echo >> "$sources"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n -e 's/^deb \(.*\)$/deb-src \1/p' "$f" >> "$list"
done
# Lists and caches of its own too, so that this works without root and never touches the machine's.
apt_options=(-o "Dir::Etc::SourceParts=$work/parts" -o "Dir::Etc::SourceList=$list"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
# As root, apt would hand the download to its own user, who cannot write into this build folder.
[ "$(id -u)" -ne 0 ] || apt_options+=(-o "APT::Sandbox::User=root")
mkdir -p "$work/parts" "$work/cache/archives/partial"
[ -s "$sources" ] && cp "$sources" "$work/parts/"
apt-get "${apt_options[@]}" update -qq
(cd "$work/src" && rm -rf ./* && apt-get "${apt_options[@]}" source -qq "${packages[@]}" > /dev/null)

configure_and_install() {
  local name="$1"
  shift
  local src
  src="$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$name-*" | head -n 1)"
  echo "build-libraries: $(basename "$src")"
  cmake -S "$src" -B "$work/build/$name" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" > "$work/build-$name.log"
  cmake --build "$work/build/$name" -j "$jobs" >> "$work/build-$name.log"
  cmake --install "$work/build/$name" >> "$work/build-$name.log"
}

configure_and_install libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
configure_and_install libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
  -DCMAKE_SYSTEM_PROCESSOR=x86_64
# The framework includes jpegint.h too, which libjpeg does not install.
cp "$(find "$work/src" -maxdepth 2 -path '*libjpeg-turbo-*/jpegint.h' | head -n 1)" "$prefix/include/"
# jconfig.h hides its `boolean` typedef when the Windows RPC header has been seen (mingw's __RPCNDR_H__);
# the framework's JPEG code then fails to compile. Its own typedef is the same type, so let it through.
sed -i -e 's/^#ifndef __RPCNDR_H__/#if 1 \/* boolean: always, the framework needs it *\//' "$prefix/include/jconfig.h" || true
configure_and_install highway -DHWY_ENABLE_TESTS=OFF -DHWY_ENABLE_EXAMPLES=OFF -DHWY_ENABLE_CONTRIB=ON \
  -DHWY_ENABLE_INSTALL=ON -DHWY_FORCE_STATIC_LIBS=ON
configure_and_install googletest -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON
configure_and_install benchmark -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DGIT_VERSION=1.7.1 -DHAVE_STD_REGEX=ON -DHAVE_STEADY_CLOCK=ON -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF

echo "$wanted" > "$stamp"
echo "build-libraries: done ($prefix)"
