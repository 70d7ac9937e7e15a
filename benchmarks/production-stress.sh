#!/bin/bash
# Stress run of the production: RUNS productions (default 30) one after another of a storyboard
# as a new user makes it (a title, pictures, a clip filmed without sound, a clip with sound, three
# music files of different rates and formats), while the machine is loaded with other Wine
# programs and host encoders. Prints each run's result and, at the end, how many failed and why.
#   benchmarks/production-stress.sh
#   RUNS=30 LOADERS=3 (parallel load loops: a test program under Wine and a host ffmpeg encode each)
#   SNAPSHOT=1 runs a copy of the program folder, so the tree can be rebuilt meanwhile
# Every bridge logs its start and its own exit code (VOSTREL_BRIDGE_LOG), and the run prints its
# log of failed starts and failed steps, so a failure shows whether its encoder ever ran.
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
runs="${RUNS:-30}"
loaders="${LOADERS:-3}"
cmake --build "$build" --target storyboard_bench engine_transitions_tests stage >/dev/null

work="$(mktemp -d /tmp/production-stress.XXXXXX)"
bin="$build/bin"
if [ -n "${SNAPSHOT:-}" ]; then
  cp -a "$build/bin" "$work/bin"
  bin="$work/bin"
fi
load_pids=()
cleanup() {
  for pid in "${load_pids[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"
}
trap cleanup EXIT
media="$work/media"
mkdir -p "$media"

# A title is drawn by the run; pictures of several sizes, a silent clip, a clip with sound, and
# music at 22050 Hz mono (MP3), 48000 Hz stereo (WAV) and 44100 Hz stereo (MP3).
mk -f lavfi -i testsrc2=s=1920x1080 -frames:v 1 -q:v 3 "$media/picture1.jpg"
mk -f lavfi -i mandelbrot=s=1600x1200 -frames:v 1 -q:v 3 "$media/picture2.jpg"
mk -f lavfi -i smptehdbars=s=1024x768 -frames:v 1 -q:v 3 "$media/picture3.jpg"
mk -f lavfi -i testsrc2=s=4000x3000 -frames:v 1 -q:v 3 "$media/picture4.jpg"
mk -f lavfi -i testsrc=s=640x480:r=25:d=3 -c:v libx264 -preset fast -pix_fmt yuv420p "$media/silent.mp4"
mk -f lavfi -i testsrc2=s=1280x720:r=30:d=3 -f lavfi -i sine=f=440:d=3 -c:v libx264 -preset fast -pix_fmt yuv420p \
   -c:a aac -shortest "$media/video1.mp4"
mk -f lavfi -i sine=f=220:d=7:sample_rate=22050 -ac 1 -c:a libmp3lame "$media/music.mp3"
mk -f lavfi -i sine=f=330:d=5:sample_rate=48000 -ac 2 "$media/music2.wav"
mk -f lavfi -i sine=f=550:d=6:sample_rate=44100 -ac 2 -c:a libmp3lame "$media/music3.mp3"

# The load: each loader runs a test program under Wine (many short child processes and GDI+
# work) and a host encode, over and over, until the script ends.
for i in $(seq 1 "$loaders"); do
  setsid bash -c "
    while true; do
      '$build/wine-run.sh' '$bin/engine_transitions_tests.exe' >/dev/null 2>&1 || true
      ffmpeg -nostdin -loglevel error -f lavfi -i testsrc2=s=1280x720:d=8 -c:v libx264 -preset medium -f null - \
        >/dev/null 2>&1 || true
    done" </dev/null >/dev/null 2>&1 &
  load_pids+=("$!")
done
sleep 5

failed=0
reasons="$work/reasons.txt"
: >"$reasons"
echo "machine: $(nproc) cores; $runs productions; $loaders load loops; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in $(seq 1 "$runs"); do
  run="$work/run$n"
  mkdir -p "$run/tmp"
  start=$(date +%s.%N)
  code=0
  VOSTREL_BRIDGE_LOG="$run/bridges.log" \
    "$build/wine-run.sh" "$bin/storyboard_bench.exe" "$(winpath "$media")" "$(winpath "$run/tmp")" \
    "$(winpath "$run/out.mp4")" --stress >"$run/out.txt" 2>/dev/null || code=$?
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  result=$(tr -d '\r' <"$run/out.txt" | sed -n 's/^result=//p')
  text=$(tr -d '\r' <"$run/out.txt" | sed -n 's/^text=//p' | head -c 200)
  duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$run/out.mp4" 2>/dev/null || echo none)
  starts=$(grep -c ' start ' "$run/bridges.log" 2>/dev/null || true)
  retries=$(grep -ac '^log=' "$run/out.txt" 2>/dev/null || true)
  if [ "$code" != 0 ] || [ "${result:-x}" != 0 ] || [ "$duration" = none ]; then
    failed=$((failed + 1))
    echo "run $n: FAILED in $(printf '%.1f' "$seconds") s: result=${result:-none} text=${text:-}" | tee -a "$reasons"
    { grep -a -A2 '^log=' "$run/out.txt" || true; } | tr -d '\r' | head -12 | sed 's/^/    /' | tee -a "$reasons"
    { grep -a 'exit=[^0]' "$run/bridges.log" 2>/dev/null || true; } | head -5 | sed 's/^/    bridge: /' |
      tee -a "$reasons"
    KEEP=1
  else
    echo "run $n: ok in $(printf '%.1f' "$seconds") s, video $(printf '%.1f' "$duration") s," \
         "$starts encoder starts, $retries retried starts or failed steps logged; load $(cut -d' ' -f1 /proc/loadavg)"
  fi
done
echo "== $failed of $runs productions failed"
[ "$failed" = 0 ] || { echo "why:"; cat "$reasons"; }
