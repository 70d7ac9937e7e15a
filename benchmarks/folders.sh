#!/bin/bash
# Folder history benchmark: histories of COUNTS existing folders (default 500 2000 5000) loaded
# into the folder list in a hidden and in a shown window; prints the time of each load.
#   benchmarks/folders.sh          (run it under taskset, e.g. taskset -c 4-7)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
winpath() { echo "Z:${1//\//\\}"; }
cmake --build "$build" --target folder_bench >/dev/null
work="$(mktemp -d /tmp/folder-bench.XXXXXX)"
trap '"$build/bench.sh" stop >/dev/null; rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null
mkdir -p "$work/folders" "$work/data"
counts=(${COUNTS:-500 2000 5000})
max=0; for c in "${counts[@]}"; do [ "$c" -gt "$max" ] && max=$c; done
for i in $(seq 0 $((max - 1))); do mkdir "$work/folders/folder $i"; done
uptime | sed 's/.*load/load/'
"$build/wine-run.sh" "$build/bin/folder_bench.exe" "$(winpath "$work/folders")" "$(winpath "$work/data")" "${counts[@]}"
