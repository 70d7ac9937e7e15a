#!/bin/bash
# Builds Debian's libjpeg-turbo source package (SIMD, static) for one mingw-w64 target into a build
# tree, once: the frame files are written with it. Nothing of its source is kept in the repository.
#   build-jpeg-library.sh x86_64|i686 DEST
# DEST/lib/libjpeg.a and DEST/include/ are the result; a second call with them there does nothing.
# The source package comes from the deb-src entry scripts/setup.sh adds (apt-get source).
set -euo pipefail
arch="$1"
dest="$2"
version=2.1.5
if [ -f "$dest/lib/libjpeg.a" ] && [ -f "$dest/include/jpeglib.h" ] && [ -f "$dest/.version-$version" ]; then
  exit 0
fi
case "$arch" in
  x86_64) triplet=x86_64-w64-mingw32; processor=AMD64 ;;
  i686) triplet=i686-w64-mingw32; processor=x86 ;;
  *) echo "unknown target: $arch" >&2; exit 2 ;;
esac
command -v nasm >/dev/null || { echo "nasm is missing: run scripts/setup.sh" >&2; exit 1; }

work="$dest.work"
rm -rf "$work"
mkdir -p "$work"
# The downloaded package is shared by the targets of one build folder (build/<arch>/..).
cache="$(dirname "$dest")/../jpeg-library-source"
mkdir -p "$cache"
tarball="$cache/libjpeg-turbo_$version.orig.tar.gz"
if [ ! -f "$tarball" ]; then
  (cd "$cache" && apt-get source --download-only "libjpeg-turbo=1:$version-2" >/dev/null 2>&1 ||
     apt-get source --download-only libjpeg-turbo >/dev/null)
fi
[ -f "$tarball" ] || { echo "libjpeg-turbo $version source package not found (deb-src entry?)" >&2; exit 1; }
tar xzf "$tarball" -C "$work"
src="$work/libjpeg-turbo-$version"

cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR="$processor" \
  -DCMAKE_C_COMPILER="$triplet-gcc-posix" -DCMAKE_RC_COMPILER="$triplet-windres" \
  -DCMAKE_ASM_NASM_COMPILER=nasm \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
  -DWITH_JPEG8=OFF -DCMAKE_INSTALL_PREFIX="$dest" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --target jpeg-static -j "${JOBS:-2}" >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; exit 1; }
mkdir -p "$dest/lib" "$dest/include"
cp "$work/build/libjpeg.a" "$dest/lib/libjpeg.a"
cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$work/build/jconfig.h" "$dest/include/"
cp "$src/LICENSE.md" "$dest/LICENSE.md"
touch "$dest/.version-$version"
rm -rf "$work"
