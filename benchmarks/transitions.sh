#!/bin/bash
# Transition frame benchmark: milliseconds per frame of every kind, drawing and JPEG saving, on one
# thread and with three transitions at once, at 1280x720 unless a size is given.
#   benchmarks/transitions.sh [WIDTHxHEIGHT [first-kind last-kind [rounds]]]
# Builds the 64-bit tree first when needed; runs under Wine in that tree's prefix.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
if [ ! -x "$build/wine-run.sh" ] || [ ! -f "$build/bin/transition_bench.exe" ]; then
  ARCHES=x86_64 "$root/scripts/build.sh" >/dev/null
else
  cmake --build "$build" --target transition_bench >/dev/null
fi
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/wine-run.sh" "$build/bin/transition_bench.exe" "${@:-1280x720}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
