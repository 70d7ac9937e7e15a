#!/bin/bash
# Title preview benchmark: every shipped title stretched to 5 s, played in the preview pane's image
# window and through the title editor's preview painting, on the bench's Xvfb display; prints the
# seconds from play to the last frame (target 5.5) and the drawing cost of a frame.
#   benchmarks/title-preview.sh        CPUS=2,3 pins it to two CPUs (default: no pinning)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
cmake --build "$build" --target title_preview_bench >/dev/null
trap '"$build/bench.sh" stop >/dev/null' EXIT
"$build/bench.sh" start >/dev/null
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)${CPUS:+, pinned to CPUs $CPUS}"
"${pin[@]}" "$build/wine-run.sh" "$build/bin/title_preview_bench.exe" "$@"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
