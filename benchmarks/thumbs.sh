#!/bin/bash
# Thumbnail browsing benchmark: 1,000 camera-sized pictures (4000 x 3000, 12 megapixels) made at
# run time by the host's ffmpeg, browsed in the thumbnail viewer under Wine, first with an empty
# thumbnail store, then again on the warm store. Each run prints the time until the first screen
# of thumbnails was drawn, the time until every picture had its record, and the peak memory of
# the process (also the peak resident size the kernel saw, VmHWM). The pictures carry an EXIF block
# with a 160 x 120 thumbnail, as camera photos do; EXIF=0 makes them without one, to measure the
# full decode (then a smaller COUNT, e.g. COUNT=100, keeps the run short).
#   benchmarks/thumbs.sh
#   CORES=4 (default: the viewer runs on CPUs 0-3, as on a 4-core machine; CORES=all: every CPU)
#   CPUS=4-7 (which CPUs the CORES are, instead of 0 and up)
#   COUNT=1000 DISTINCT=40 (pictures, and how many of them differ; the rest are hard links)
#   EXIF=1 (pictures with an embedded thumbnail; 0: without)
#   LANES=0 (decodes at once; 0: the viewer's own choice) BUDGET=1800 (seconds a browse may take)
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
cores="${CORES:-4}"
count="${COUNT:-1000}"
distinct="${DISTINCT:-40}"
exif="${EXIF:-1}"
cmake --build "$build" --target thumbs_bench >/dev/null

work="${WORK:-$(mktemp -d /tmp/thumbs-bench.XXXXXX)}"
trap '"$build/bench.sh" stop >/dev/null; [ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null # the display and the wine server
mkdir -p "$work/pictures" "$work/store"
rm -f "$work/store/"* 2>/dev/null || true
rm -rf "$work/store/database.mdb.thumbs"
rm -f "$work/pictures/"*.jpg
src="$work/src"
[ "$exif" = 1 ] && src="$work/exif"
echo "making $count pictures of 4000x3000 ($distinct distinct, embedded thumbnail: $([ "$exif" = 1 ] && echo yes || echo no)) ..."
[ -s "$work/src$(printf %03d "$distinct").jpg" ] || ffmpeg -nostdin -loglevel error -f lavfi -i "testsrc2=s=4000x3000:r=1" -frames:v "$distinct" -q:v 3 "$work/src%03d.jpg"
if [ "$exif" = 1 ] && [ ! -s "$work/exif$(printf %03d "$distinct").jpg" ]; then
  # The camera's thumbnail: the same picture at 160 x 120, carried in the EXIF block.
  ffmpeg -nostdin -loglevel error -i "$work/src%03d.jpg" -vf scale=160:120 -q:v 5 "$work/thumb%03d.jpg"
  for k in $(seq 1 "$distinct"); do
    n=$(printf %03d "$k")
    cp "$work/src$n.jpg" "$work/exif$n.jpg"
    python3 "$root/benchmarks/exif-thumbnail.py" "$work/exif$n.jpg" "$work/thumb$n.jpg"
  done
fi
for i in $(seq 0 $((count - 1))); do
  ln -f "$src$(printf %03d $((i % distinct + 1))).jpg" "$work/pictures/photo$(printf %04d "$i").jpg"
done
du -shL "${src}001.jpg" | awk '{print "one picture: " $1}'
uptime | sed 's/.*load/load/'

pin=()
[ "$cores" = all ] || pin=(taskset -c "${CPUS:-0-$((cores - 1))}")
run() {
  local label="$1"
  echo "== $label"
  "${pin[@]}" "$build/wine-run.sh" "$build/bin/thumbs_bench.exe" "$(winpath "$work/pictures")" \
    "$(winpath "$work/store/database.mdb")" "${LANES:-0}" "${BUDGET:-1800}" &
  peak_resident $! thumbs_bench.exe
}
run "cold (empty thumbnail store)"
run "warm (every record stored)"
