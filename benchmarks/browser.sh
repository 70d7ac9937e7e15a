#!/bin/bash
# Media browser benchmark: COUNT paths (8,000 by default; hard links of one small JPEG made by the
# host's ffmpeg) added to a shown thumbnail viewer, refreshed, all selected and removed again.
# Prints the time of each step and the path comparisons it made.
#   benchmarks/browser.sh        (run it under taskset, e.g. taskset -c 4-7)
#   COUNT=8000
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
count="${COUNT:-8000}"
cmake --build "$build" --target browser_bench >/dev/null
work="$(mktemp -d /tmp/browser-bench.XXXXXX)"
trap '"$build/bench.sh" stop >/dev/null; rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null
mkdir -p "$work/pictures"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=s=320x240 -frames:v 1 -q:v 3 "$work/one.jpg"
for i in $(seq 0 $((count - 1))); do
  ln "$work/one.jpg" "$work/pictures/photo$(printf %05d "$i").jpg"
done
uptime | sed 's/.*load/load/'
"$build/wine-run.sh" "$build/bin/browser_bench.exe" "Z:${work//\//\\}\\pictures"
