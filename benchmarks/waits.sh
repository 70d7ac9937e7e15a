#!/bin/bash
# The longest wait of a message posted to the real program's main window (every 5 ms; a hook in
# the program answers each when its thread takes it) while the user drops 107 pane pictures on
# the slide strip, opens Edit on an 85 s clip, and presses Create. Prints one figure for each.
#   benchmarks/waits.sh          (run it under taskset, e.g. taskset -c 4-7)
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
cmake --build "$build" --target waits_bench >/dev/null
cmake --build "$build" --target stage >/dev/null
trap '"$build/bench.sh" stop >/dev/null' EXIT
"$build/bench.sh" start >/dev/null
uptime | sed 's/.*load/load/'
cd "$build/bin"
"$build/wine-run.sh" "$build/bin/waits_bench.exe" --gtest_color=no | grep -E "probe:|longest wait|held |was seen|FAILED|Failure" 
