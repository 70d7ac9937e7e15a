#!/bin/bash
# Thumbnail browsing benchmark: 1,000 camera-sized pictures (4000 x 3000, 12 megapixels) made at
# run time by the host's ffmpeg, browsed in the thumbnail viewer under Wine, first with an empty
# thumbnail store, then again on the warm store. Each run prints the time until the first screen
# of thumbnails was drawn, the time until every picture had its record, and the peak memory of
# the process (also the peak resident size the kernel saw, VmHWM).
#   benchmarks/thumbs.sh
#   CORES=4 (default: the viewer runs on CPUs 0-3, as on a 4-core machine; CORES=all: every CPU)
#   COUNT=1000 DISTINCT=40 (pictures, and how many of them differ; the rest are hard links)
#   LANES=0 (decodes at once; 0: the viewer's own choice) BUDGET=1800 (seconds a browse may take)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
cores="${CORES:-4}"
count="${COUNT:-1000}"
distinct="${DISTINCT:-40}"
cmake --build "$build" --target thumbs_bench >/dev/null

work="${WORK:-$(mktemp -d /tmp/thumbs-bench.XXXXXX)}"
trap '"$build/bench.sh" stop >/dev/null; [ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null # the display and the wine server
mkdir -p "$work/pictures" "$work/store"
rm -f "$work/store/"* 2>/dev/null || true
rm -rf "$work/store/database.mdb.thumbs"
echo "making $count pictures of 4000x3000 ($distinct distinct) ..."
[ -s "$work/src$(printf %03d "$distinct").jpg" ] || ffmpeg -nostdin -loglevel error -f lavfi -i "testsrc2=s=4000x3000:r=1" -frames:v "$distinct" -q:v 3 "$work/src%03d.jpg"
for i in $(seq 0 $((count - 1))); do
  ln -f "$work/src$(printf %03d $((i % distinct + 1))).jpg" "$work/pictures/photo$(printf %04d "$i").jpg"
done
du -shL "$work/src001.jpg" | awk '{print "one picture: " $1}'

winpath() { echo "Z:${1//\//\\}"; }
pin=()
[ "$cores" = all ] || pin=(taskset -c "0-$((cores - 1))")
run() {
  local label="$1"
  echo "== $label"
  "${pin[@]}" "$build/wine-run.sh" "$build/bin/thumbs_bench.exe" "$(winpath "$work/pictures")" \
    "$(winpath "$work/store/database.mdb")" "${LANES:-0}" "${BUDGET:-1800}" &
  local pid=$!
  local hwm=0
  while kill -0 "$pid" 2>/dev/null; do
    for p in $(pgrep -f thumbs_bench.exe || true); do
      v=$(awk '/VmHWM/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
      [ "${v:-0}" -gt "$hwm" ] && hwm=$v
    done
    sleep 0.2
  done
  wait "$pid"
  echo "peak resident (kernel) $((hwm / 1024)) MB"
}
run "cold (empty thumbnail store)"
run "warm (every record stored)"
