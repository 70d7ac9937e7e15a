#!/bin/bash
# Template package install benchmark: a package of FOLDERS folders of one small picture each and
# one large picture of LARGE_MB megabytes (made here by Python), installed by the program's own
# install under Wine. Prints the time, the peak memory of the process and what the install read.
#   benchmarks/packages.sh
#   FOLDERS=4094 LARGE_MB=60 (the package's shape; 4,096 files is the most a package may hold)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
folders="${FOLDERS:-4094}"
large="${LARGE_MB:-60}"
cmake --build "$build" --target package_bench >/dev/null

work="$(mktemp -d /tmp/package-bench.XXXXXX)"
trap '"$build/bench.sh" stop >/dev/null; rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null
mkdir -p "$work/templates"
python3 - "$work/templates/77.vtp" "$folders" "$large" <<'PY'
import struct, sys, zlib
path, folders, large = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
xml = b'<?xml version="1.0"?><Templates><Titles><Title id="77"/></Titles></Templates>'
entries = [("Template.xml", xml)] + [("part%d\\back.png" % i, b"\x89PNG" + bytes(200)) for i in range(folders)]
big = bytes((i * 131 ^ (i >> 12)) & 0xFF for i in range(1 << 20)) * large
entries.append(("large.png", big))
crc = 0
with open(path, "wb") as out:
    def put(data):
        global crc
        crc = zlib.crc32(data, crc)
        out.write(data)
    put(b"VTPK" + struct.pack("<II", 1, len(entries)))
    for name, data in entries:
        encoded = name.encode("utf-16-le")
        put(struct.pack("<H", len(name)) + encoded + struct.pack("<I", len(data)))
        put(data)
    out.write(struct.pack("<I", crc))
PY
du -h "$work/templates/77.vtp" | awk '{print "package: " $1}'
echo "files: $((folders + 2)) in $folders folders, one of ${large} MB"
uptime | sed 's/.*load/load/'
"$build/wine-run.sh" "$build/bin/package_bench.exe" "Z:${work//\//\\}\\templates\\77.vtp" \
  "Z:${work//\//\\}\\templates" 77
