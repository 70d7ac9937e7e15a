#!/bin/bash
# Slide strip benchmark: COUNT photos of 4000 x 3000 (12 megapixels, no embedded thumbnail, made by
# the host's ffmpeg; DISTINCT of them differ, the rest are hard links) added to the default skin's
# slide strip at once. Prints how long the add call took, the longest time the window did not
# answer (a watchdog thread sends it a message every 5 ms), when every slide had its picture, and
# the memory with them on the strip (also the peak resident size the kernel saw, VmHWM).
# PRODUCE=1 then makes a 1280 x 720 video of those slides and prints the memory after it.
# SHOTS=FOLDER saves the strip as it looks one second into the add and at the end (strip-loading.png,
# strip-loaded.png).
#   benchmarks/strip.sh          (run it under taskset, e.g. taskset -c 4-7)
#   COUNT=100 DISTINCT=20 PRODUCE=0
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
count="${COUNT:-100}"
distinct="${DISTINCT:-20}"
cmake --build "$build" --target strip_bench >/dev/null
cmake --build "$build" --target stage >/dev/null
work="$(mktemp -d /tmp/strip-bench.XXXXXX)"
trap '"$build/bench.sh" stop >/dev/null; rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null
mkdir -p "$work/photos" "$work/tmp"
ffmpeg -nostdin -loglevel error -f lavfi -i "testsrc2=s=4000x3000:r=1" -frames:v "$distinct" -q:v 3 "$work/src%03d.jpg"
for i in $(seq 0 $((count - 1))); do
  ln "$work/src$(printf %03d $((i % distinct + 1))).jpg" "$work/photos/photo$(printf %04d "$i").jpg"
done
uptime | sed 's/.*load/load/'
args=("$(winpath "$work/photos")")
[ -n "${SHOTS:-}" ] && args+=(--hold)
[ "${PRODUCE:-0}" = 1 ] && args+=(--produce "$(winpath "$work/tmp")" "$(winpath "$work/show.mp4")")
"$build/wine-run.sh" "$build/bin/strip_bench.exe" "${args[@]}" > >(tee "$work/out.txt") &
pid=$!
shot() { ffmpeg -nostdin -loglevel error -y -f x11grab -video_size 1200x160 -i ":$(cat "$build/bench/display")" -frames:v 1 "$SHOTS/$1"; }
if [ -n "${SHOTS:-}" ]; then
  (sleep 1; shot strip-loading.png
   until grep -q "on the strip" "$work/out.txt" 2>/dev/null; do sleep 0.2; done
   sleep 0.5; shot strip-loaded.png) &
fi
peak_resident "$pid" strip_bench.exe
[ -n "${SHOTS:-}" ] && echo "shots in $SHOTS"
if [ -s "$work/show.mp4" ]; then
  ffprobe -v error -show_entries format=duration -of default=nw=1 "$work/show.mp4"
fi
