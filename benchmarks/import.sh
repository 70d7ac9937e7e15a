#!/bin/bash
# Import benchmark: a folder of PHOTOS photos (default 100, 4000 x 3000 JPEGs as a camera makes
# them) and CLIPS clips (default 5, 10 s of 1280 x 720 H.264), and a folder of MANY_CLIPS clips
# (default 100), each listed as the media pane lists an import, then judged beside the window; prints
# how soon each was listed, how long the judging took, the longest the window waited meanwhile, and
# the same judging on the window's thread for comparison.
#   benchmarks/import.sh        (run it under taskset, e.g. taskset -c 4-7)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
photos="${PHOTOS:-100}"
clips="${CLIPS:-5}"
many="${MANY_CLIPS:-100}"
cmake --build "$build" --target import_bench >/dev/null
work="$(mktemp -d /tmp/import-bench.XXXXXX)"
trap '"$build/bench.sh" stop >/dev/null; rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null
mkdir -p "$work/camera" "$work/clips"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=s=4000x3000 -frames:v 1 -q:v 3 "$work/photo.jpg"
ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=s=1280x720:r=25:d=10 -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$work/clip.mp4"
# Copies, not links: each file is read as a camera's own would be.
for i in $(seq 1 "$photos"); do cp "$work/photo.jpg" "$work/camera/IMG_$(printf %04d "$i").jpg"; done
for i in $(seq 1 "$clips"); do cp "$work/clip.mp4" "$work/camera/MOV_$(printf %04d "$i").mp4"; done
for i in $(seq 1 "$many"); do cp "$work/clip.mp4" "$work/clips/MOV_$(printf %04d "$i").mp4"; done
uptime | sed 's/.*load/load/'
"$build/wine-run.sh" "$build/bin/import_bench.exe" "Z:${work//\//\\}\\camera" "Z:${work//\//\\}\\clips"
