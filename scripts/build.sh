#!/bin/bash
# Configures and builds both targets: build/x86_64 (runs the tests here) and build/i686 (the product).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
for arch in ${ARCHES:-x86_64 i686}; do
  dir="$root/build/$arch"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" >/dev/null
  fi
  echo "== building $arch"
  cmake --build "$dir" -j "$jobs" -- -k 0
  cmake --build "$dir" --target stage >/dev/null
done
