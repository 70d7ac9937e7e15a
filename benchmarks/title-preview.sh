#!/bin/bash
# Title preview benchmark: every shipped title stretched to 5 s, played in the preview pane's image
# window and through the title editor's preview painting, on the bench's Xvfb display; prints the
# seconds from play to the last frame (target 5.5) and the drawing cost of a frame.
#   benchmarks/title-preview.sh        CPUS=2,3 pins it to two CPUs (default: no pinning)
#   SHOTS=FOLDER also saves what the windows show halfway and at the last frame (that run's seconds
#   include the captures)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
cmake --build "$build" --target title_preview_bench >/dev/null
trap '"$build/bench.sh" stop >/dev/null' EXIT
"$build/bench.sh" start >/dev/null
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)${CPUS:+, pinned to CPUs $CPUS}"
shots=()
if [ -n "${SHOTS:-}" ]; then
  mkdir -p "$SHOTS"
  folder="$(cd "$SHOTS" && pwd)"
  shots=(--shots "Z:${folder//\//\\}")
fi
"${pin[@]}" "$build/wine-run.sh" "$build/bin/title_preview_bench.exe" "${shots[@]}" "$@"
[ -n "${SHOTS:-}" ] && echo "shots in $SHOTS"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
