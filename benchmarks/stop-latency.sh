#!/bin/bash
# Stop latency of the production on the storyboard benchmark's storyboard (benchmarks/storyboard.sh):
# how long after a cancel, and after the first failure, the end report comes. Target: within 2 s
# on 4 cores.
#   benchmarks/stop-latency.sh
#   CORES=4 (default: the run on CPUs 0-3; CORES=all: every CPU)
#   CANCEL_AFTER="3 8 15" (seconds after the start at which the user cancels, one run each)
#   BROKEN="1 5 9" (which picture is broken, one run each: early, while videos and transitions
#   are encoded, late)
# Each run prints when the run started, the cancel or the first failure (the moment the run's abort
# flag was first seen), the end report, and the difference.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
cores="${CORES:-4}"
cmake --build "$build" --target storyboard_bench stage >/dev/null

work="$(mktemp -d /tmp/stop-latency.XXXXXX)"
trap '[ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
media="$work/media"
mkdir -p "$media"
winpath() { echo "Z:${1//\//\\}"; }
mk() { ffmpeg -nostdin -loglevel error -y "$@"; }
# The storyboard benchmark's media.
mk -f lavfi -i testsrc2=s=1920x1080 -frames:v 1 -q:v 3 "$media/picture1.jpg"
mk -f lavfi -i mandelbrot=s=1600x1200 -frames:v 1 -q:v 3 "$media/picture2.jpg"
mk -f lavfi -i smptehdbars=s=1024x768 -frames:v 1 -q:v 3 "$media/picture3.jpg"
mk -f lavfi -i gradients=s=3000x2000:n=5 -frames:v 1 -q:v 3 "$media/picture4.jpg"
mk -f lavfi -i sierpinski=s=1200x1600 -frames:v 1 -q:v 3 "$media/picture5.jpg"
mk -f lavfi -i rgbtestsrc=s=800x600 -frames:v 1 -q:v 3 "$media/picture6.jpg"
mk -f lavfi -i testsrc2=s=4000x3000 -frames:v 1 -q:v 3 "$media/picture7.jpg"
mk -f lavfi -i yuvtestsrc=s=1280x720 -frames:v 1 -q:v 3 "$media/picture8.jpg"
mk -f lavfi -i gradients=s=1920x1280:n=3:seed=7 -frames:v 1 -q:v 3 "$media/picture9.jpg"
mk -f lavfi -i testsrc=s=1280x720:r=30:d=4 -f lavfi -i sine=f=440:d=4 -c:v libx264 -preset fast -pix_fmt yuv420p \
   -c:a aac -shortest "$media/video1.mp4"
mk -f lavfi -i testsrc2=s=640x480:r=25:d=4 -f lavfi -i sine=f=660:d=4 -c:v libx264 -preset fast -pix_fmt yuv420p \
   -c:a aac -shortest "$media/video2.mp4"
mk -f lavfi -i "aevalsrc=0.2*sin(2*PI*220*t)|0.2*sin(2*PI*330*t):s=44100:d=20" -c:a libmp3lame -b:a 128k \
   "$media/music.mp3"

if [ "$cores" = all ]; then pin=(); else pin=(taskset -c "0-$((cores - 1))"); fi
value() { tr -d '\r' <"$1" | sed -n "s/^$2=//p"; }
echo "machine: $(nproc) cores, run on ${cores} cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# one_run LABEL OPTION VALUE MARK-KEY
one_run() {
  local label="$1" option="$2" arg="$3" key="$4" n="$5"
  local run="$work/run$n"
  mkdir -p "$run/tmp"
  "${pin[@]}" "$build/wine-run.sh" "$build/bin/storyboard_bench.exe" "$(winpath "$media")" "$(winpath "$run/tmp")" \
    "$(winpath "$run/out.mp4")" "$option" "$arg" >"$run/out.txt" 2>/dev/null || true
  local start mark report
  start=$(value "$run/out.txt" run_start)
  mark=$(value "$run/out.txt" "$key")
  report=$(value "$run/out.txt" run_finish_report)
  if [ -z "$mark" ] || [ -z "$report" ]; then
    echo "$label: no ${key} or no end report ($(value "$run/out.txt" result))"
    return
  fi
  printf '%-28s %s at %5.1f s, end report at %5.1f s: %5.2f s later (result %s)\n' "$label" "$key" \
    "$(echo "$mark - $start" | bc)" "$(echo "$report - $start" | bc)" "$(echo "$report - $mark" | bc)" \
    "$(value "$run/out.txt" result)"
}
n=0
for s in ${CANCEL_AFTER:-3 8 15}; do
  n=$((n + 1)); one_run "cancel after $s s" --cancel-after "$s" cancel_at "$n"
done
for p in ${BROKEN:-1 5 9}; do
  n=$((n + 1)); one_run "broken picture $p" --broken-picture "$p" first_failure "$n"
done
echo "target: every end report within 2 s; load after: $(cut -d' ' -f1-3 /proc/loadavg)"
