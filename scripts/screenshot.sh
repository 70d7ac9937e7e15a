#!/bin/bash
# Saves a PNG of the screen the program runs on: the display in DISPLAY, or the build's virtual
# display that scripts/start.sh starts when there is none.
#   scripts/screenshot.sh [out.png]          whole screen (default: screenshot.png)
#   CROP=w:h:x:y scripts/screenshot.sh ...   only that part (for example the main window)
#   WIDTH=640 scripts/screenshot.sh ...      scaled to that width
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-screenshot.png}"
display="${DISPLAY:-}"
if [ -z "$display" ]; then
  bench="$root/build/x86_64/bench/display"
  if [ ! -s "$bench" ]; then
    echo "No DISPLAY and no virtual display of the build is running (start the program with scripts/start.sh)." >&2
    exit 1
  fi
  display=":$(cat "$bench")"
fi
size="$(xdpyinfo -display "$display" 2>/dev/null | awk '/dimensions:/ {print $2}')"
size="${size:-1280x1024}"
filters=()
[ -n "${CROP:-}" ] && filters+=("crop=$CROP")
[ -n "${WIDTH:-}" ] && filters+=("scale=$WIDTH:-1:flags=area")
args=()
if [ ${#filters[@]} -gt 0 ]; then
  args=(-vf "$(IFS=,; echo "${filters[*]}")")
fi
ffmpeg -nostdin -loglevel error -y -f x11grab -video_size "$size" -i "$display" -frames:v 1 "${args[@]}" "$out"
echo "Saved $out ($size of $display)"
