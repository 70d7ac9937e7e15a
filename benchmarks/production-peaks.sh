#!/bin/bash
# Peak memory and the temporary folder's peak size of a production: the storyboard benchmark's
# show (benchmarks/storyboard.sh, 1280x720) and a show of PHOTOS camera-like photos (4000x3000,
# fine texture) of 2 s each at 1920x1080, a transition after each, music under them.
#   benchmarks/production-peaks.sh
#   SHOWS="storyboard photos" (default both), PHOTOS=100, CPUS=0-3 (taskset; default: unpinned)
#   BENCH_BUILD=/other/build/x86_64 measures another build (say, one of an earlier commit)
# Prints per show the run's time and the peaks: the program's resident peak (VmHWM), the host
# encoders' resident size together, both at one moment, and "MrvTmp" with all it holds.
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
shows="${SHOWS:-storyboard photos}"
photos="${PHOTOS:-100}"
[ -z "${BENCH_BUILD:-}" ] && cmake --build "$build" --target storyboard_bench stage >/dev/null
work="$(mktemp -d /tmp/production-peaks.XXXXXX)"
trap 'kill "${watch_pid:-}" 2>/dev/null || true; [ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
pin=()
[ -n "${CPUS:-}" ] && pin=(taskset -c "$CPUS")
echo "build: $build; CPUs: ${CPUS:-all}; load before: $(cut -d' ' -f1-3 /proc/loadavg)"

make_photos() {
  local folder="$1" k
  mkdir -p "$folder"
  # Twenty textured photos (gradients with fine grain and detail), used five times over.
  for k in $(seq 0 19); do
    mk -f lavfi -i "gradients=s=4000x3000:n=4:seed=$k" -f lavfi -i "cellauto=s=4000x3000:rule=$((18 + k)):r=1" \
       -filter_complex "[1]format=gray,gblur=sigma=2,format=rgb24[c];[0][c]blend=all_mode=overlay:all_opacity=0.35,noise=alls=18:allf=u" \
       -frames:v 1 -q:v 3 "$folder/src$k.jpg"
  done
  for k in $(seq 0 $((photos - 1))); do ln -f "$folder/src$((k % 20)).jpg" "$folder/photo$(printf %04d "$k").jpg"; done
  mk -f lavfi -i "aevalsrc=0.2*sin(2*PI*220*t)|0.2*sin(2*PI*330*t):s=44100:d=30" -c:a libmp3lame -b:a 128k "$folder/music.mp3"
}

for show in $shows; do
  media="$work/$show"
  options=()
  if [ "$show" = photos ]; then make_photos "$media"; options=(--photos "$photos"); else make_storyboard_media "$media"; fi
  rm -rf "$work/tmp" && mkdir -p "$work/tmp"
  python3 "$root/benchmarks/storyboard/peak_watch.py" storyboard_bench.exe "$work" "$work/tmp/MrvTmp" >"$work/peaks.txt" &
  watch_pid=$!
  sleep 0.3
  start=$(date +%s.%N)
  if ! "${pin[@]}" "$build/wine-run.sh" "$build/bin/storyboard_bench.exe" "$(winpath "$media")" "$(winpath "$work/tmp")" \
         "$(winpath "$work/$show.mp4")" "${options[@]}" >"$work/run.txt"; then
    cat "$work/run.txt"; echo "the $show production failed" >&2; exit 1
  fi
  end=$(date +%s.%N)
  kill -TERM "$watch_pid"; wait "$watch_pid" || true; watch_pid=""
  video=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/$show.mp4")
  echo "== $show: $(printf '%.1f' "$(echo "$end - $start" | bc)") s for a $(printf '%.1f' "$video") s video; load: $(cut -d' ' -f1-3 /proc/loadavg)"
  sed 's/^/  /' "$work/peaks.txt"
done
