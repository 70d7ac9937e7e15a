#!/bin/bash
# Readers of outside input on large inputs (project text, input history, player answers, package
# addresses, drop lists): the best of a few runs each, in seconds.
#   benchmarks/readers.sh          (run it under taskset, e.g. taskset -c 4-7)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/x86_64"
cmake --build "$build" --target reader_bench >/dev/null
uptime | sed 's/.*load/load/'
"$build/wine-run.sh" "$build/bin/reader_bench.exe"
