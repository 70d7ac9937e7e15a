#!/bin/bash
# Title frame benchmark: milliseconds per 1280x720 frame of every shipped title, drawn and saved as
# JPEG on one thread, the one-off way and with pictures and fonts kept for the run.
#   benchmarks/titles.sh [WIDTHxHEIGHT [rounds]]     CPUS=2 pins it (default: no pinning)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
if [ ! -x "$build/wine-run.sh" ]; then
  ARCHES=x86_64 "$root/scripts/build.sh" >/dev/null
fi
cmake --build "$build" --target title_bench >/dev/null
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)${CPUS:+, pinned to CPUs $CPUS}"
"${pin[@]}" "$build/wine-run.sh" "$build/bin/title_bench.exe" "${@:-1280x720}"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
