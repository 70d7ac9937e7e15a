#!/bin/bash
# The largest load at once (memory_bench): PHOTOS photos added to the slide strip while the
# thumbnail viewer browses PICTURES pictures. The first CAP_PHOTOS photos and the first CAP_PICTURES
# pictures are at the megapixel cap (10000 x 10000, no embedded thumbnail), more than the decode
# lanes of either, so every lane decodes one at the same time; the rest are 4000 x 3000 camera
# photos (the viewer's with an embedded thumbnail, as cameras write them). Prints the times and
# the peaks (also the kernel's VmHWM of the process).
#   benchmarks/memory.sh                      the 64-bit build
#   BENCH=benchmarks/memory.sh scripts/test32.sh   the 32-bit build, in its chroot
#   PHOTOS=100 CAP_PHOTOS=4 PICTURES=1000 CAP_PICTURES=16 BUDGET=3000
#   LANES=8      the viewer's decode lanes (default: one a core, at most 8), as on a larger machine
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
photos="${PHOTOS:-100}"
cap_photos="${CAP_PHOTOS:-4}"
pictures="${PICTURES:-1000}"
cap_pictures="${CAP_PICTURES:-16}"
cmake --build "$build" --target memory_bench >/dev/null
cmake --build "$build" --target stage >/dev/null
work="$(mktemp -d "$root/build/memory-bench.XXXXXX")"
trap '"$build/bench.sh" stop >/dev/null; rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null
mkdir -p "$work/photos" "$work/pictures" "$work/store"
mk -f lavfi -i "testsrc2=s=10000x10000" -frames:v 1 -q:v 3 "$work/cap.jpg"
mk -f lavfi -i "testsrc2=s=4000x3000:r=1" -frames:v 20 -q:v 3 "$work/src%03d.jpg"
mk -i "$work/src%03d.jpg" -vf scale=160:120 -q:v 5 "$work/thumb%03d.jpg"
for k in $(seq 1 20); do
  n=$(printf %03d "$k")
  cp "$work/src$n.jpg" "$work/exif$n.jpg"
  python3 "$root/benchmarks/exif-thumbnail.py" "$work/exif$n.jpg" "$work/thumb$n.jpg"
done
for i in $(seq 0 $((photos - 1))); do
  from="$work/src$(printf %03d $((i % 20 + 1))).jpg"
  [ "$i" -lt "$cap_photos" ] && from="$work/cap.jpg"
  ln "$from" "$work/photos/photo$(printf %04d "$i").jpg"
done
for i in $(seq 0 $((pictures - 1))); do
  from="$work/exif$(printf %03d $((i % 20 + 1))).jpg"
  [ "$i" -lt "$cap_pictures" ] && from="$work/cap.jpg"
  ln "$from" "$work/pictures/picture$(printf %04d "$i").jpg"
done
uptime | sed 's/.*load/load/'
"$build/wine-run.sh" "$build/bin/memory_bench.exe" "$(winpath "$work/photos")" "$(winpath "$work/pictures")" \
  "$(winpath "$work/store/database.mdb")" "${BUDGET:-3000}" ${LANES:+"$LANES"} &
peak_resident $! memory_bench.exe
