#!/bin/bash
# Configures and builds both targets: build/x86_64 (the program and every test program, run here
# under Wine) and build/i686 (the product: the shipped program folder only).
#   ARCHES="x86_64 i686"  which builds, in this order (the 32-bit one reuses the 64-bit skin pictures)
#   TARGET=stage          build only the shipped program folder (no test programs)
#   BUILD_TYPE=Release    CMake build type of a new build folder; RelWithDebInfo adds debug info
#   JOBS=n                parallel jobs (default: the number of CPUs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
for arch in ${ARCHES:-x86_64 i686}; do
  dir="$root/build/$arch"
  target="${TARGET:-all}"
  tests=ON
  if [ "$arch" = i686 ]; then
    # The 32-bit programs cannot run here: it builds what ships, not a second copy of the tests.
    tests=OFF
    target=stage
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
      -DBUILD_TESTING_UNDER_WINE=$tests \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" >/dev/null
  fi
  echo "== building $arch ($target)"
  cmake --build "$dir" --target "$target" -j "$jobs" -- -k 0
  [ "$target" = stage ] || cmake --build "$dir" --target stage >/dev/null
done
