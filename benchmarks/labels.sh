#!/bin/bash
# Scrolling labels benchmark: one skinned dialog of 1200 x 900 with COUNT (default 8000) labels
# too narrow for their texts, scrolling for SECONDS_RUN (default 5) while a thread posts the dialog
# a timestamped message every 5 ms; prints the longest and median wait of those messages and how
# often the queue emptied.
# SHOT=FILE.png saves the dialog as it looks at the end.
#   benchmarks/labels.sh          (run it under taskset, e.g. taskset -c 4-7)
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
cmake --build "$build" --target labels_bench >/dev/null
work="$(mktemp -d /tmp/labels-bench.XXXXXX)"
trap '"$build/bench.sh" stop >/dev/null; rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null
uptime | sed 's/.*load/load/'
args=("$(winpath "$work")" "${COUNT:-8000}" "${SECONDS_RUN:-5}")
[ -n "${SHOT:-}" ] && args+=(--hold)
"$build/wine-run.sh" "$build/bin/labels_bench.exe" "${args[@]}" > >(tee "$work/out.txt") &
pid=$!
if [ -n "${SHOT:-}" ]; then
  (until grep -q "longest wait" "$work/out.txt" 2>/dev/null; do sleep 0.2; done
   sleep 0.5
   ffmpeg -nostdin -loglevel error -y -f x11grab -video_size 1280x1024 -i ":$(cat "$build/bench/display")" \
     -frames:v 1 "$SHOT") &
fi
wait "$pid"
[ -n "${SHOT:-}" ] && { wait; echo "shot in $SHOT"; }
