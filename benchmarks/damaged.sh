#!/bin/bash
# Damaged clips and pictures of a few kilobytes whose tables claim billions of entries, read as
# the import and the input check read them, and through the MediaInfo library alone: seconds,
# growth of the program's peak memory, reason. A good clip beside them for comparison.
#   benchmarks/damaged.sh          (run it under taskset, e.g. taskset -c 4-7)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
cmake --build "$build" --target damaged_bench host_bridges >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v libx264 -y "$work/good.mp4"
ffmpeg -v error -f lavfi -i testsrc=size=16x16:rate=25:duration=0.04 -c:v libx264 -y "$work/one.mp4"
ffmpeg -v error -f lavfi -i testsrc=size=16x16:rate=25:duration=0.04 -c:v libx264 -y "$work/one.mov"
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
def patched(source, target, box, count):
    data = bytearray(open(f"{work}/{source}", "rb").read())
    at = data.find(box)
    data[at + 8:at + 12] = struct.pack(">I", count)  # after the type: version and flags, then the count
    open(f"{work}/{target}", "wb").write(data)
patched("one.mp4", "edit-list.mp4", b"elst", 0xFFFFFFFF)
patched("one.mov", "sample-table.mov", b"stts", 0x80000000)
entry = lambda tag, kind, count, value: struct.pack("<HHII", tag, kind, count, value)
tiff = b"II*\0" + struct.pack("<IH", 8, 3) + entry(256, 3, 1, 20) + entry(257, 3, 1, 10) + \
       entry(305, 2, 1560281151, 50) + struct.pack("<I", 0) + b"software"
open(f"{work}/software.tif", "wb").write(tiff.ljust(156, b"\0"))
PY
uptime | sed 's/.*load/load/'
win="Z:${work//\//\\}"
echo "as the program reads them:"
"$build/wine-run.sh" "$build/bin/damaged_bench.exe" "$win\\good.mp4" "$win\\edit-list.mp4" "$win\\sample-table.mov" \
  "$win\\software.tif"
echo "through the MediaInfo library alone (the bridge's bounds only):"
"$build/wine-run.sh" "$build/bin/damaged_bench.exe" --library "$win\\good.mp4" "$win\\edit-list.mp4" "$win\\sample-table.mov"
