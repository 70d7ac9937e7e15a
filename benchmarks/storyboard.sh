#!/bin/bash
# Storyboard benchmark: a 12-slide storyboard at 1280x720 (a title, nine pictures, two 4-second
# videos, eleven transitions of mixed kinds, one music file) made by our production run under
# Wine, and the same-length slideshow made by one plain ffmpeg command on the host (looped
# pictures and the videos joined with its xfade filter, 29.97 frames/s, preset ultrafast, the
# music under it). Prints both times, their ratio and where our time went. The plain command is
# also timed on copies of the pictures already scaled to 1280x720 (not timed): ffmpeg decodes and
# scales a looped picture again for every frame, so that is the stricter bound.
#   benchmarks/storyboard.sh
#   CORES=4 (default: both runs on CPUs 0-3, as on a 4-core machine; CORES=all: every CPU)
#   CPUS=4-7 (both runs on these CPUs instead, for a machine whose first CPUs are kept free)
#   FRAME_LANES=n (our run draws its title and transition frames on n threads; default one per CPU)
#   ROUNDS=1 (each round runs the plain command, then ours; the best of each is compared)
#   BENCH_BUILD=/other/build/x86_64 (time another build of ours as it is, say one of an earlier commit)
# Where our time went is measured from outside: a watcher polls /proc for the host encoder
# processes the run starts (their kernel start time and the last poll that saw them), and the
# frame files left in MrvTmp give the frame rendering (their modification times).
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
cores="${CORES:-4}"
rounds="${ROUNDS:-1}"
if [ -n "${BENCH_BUILD:-}" ]; then
  :   # another build, taken as it is
elif [ ! -x "$build/wine-run.sh" ]; then
  ARCHES=x86_64 "$root/scripts/build.sh" >/dev/null
else
  cmake --build "$build" --target storyboard_bench >/dev/null
  cmake --build "$build" --target stage >/dev/null
fi
command -v python3 >/dev/null || { echo "python3 is needed for the watcher" >&2; exit 1; }
watcher="$root/benchmarks/storyboard/encoder_watch.py"

work="$(mktemp -d /tmp/storyboard-bench.XXXXXX)"
trap 'kill "${watch_pid:-}" 2>/dev/null || true; [ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
media="$work/media"
mkdir -p "$media" "$work/tmp"

# The media: pictures of many sizes and shapes (one a 12-megapixel photo size), two videos with
# sound, 20 s of music (shorter than the show, so our run repeats it).
make_storyboard_media "$media"

# The pictures already at the output size, for the stricter plain run.
scaled="$work/scaled"
mkdir -p "$scaled"
for i in $(seq 1 9); do
  mk -i "$media/picture$i.jpg" -vf scale=1280:720:force_original_aspect_ratio=decrease -q:v 3 "$scaled/picture$i.jpg"
done
cp "$media"/video*.mp4 "$media/music.mp3" "$scaled/"

if [ -n "${CPUS:-}" ]; then
  pin=(taskset -c "$CPUS")
  watch_pin=(taskset -c "$CPUS")
  where="CPUs $CPUS of $(nproc) (the watcher on them too)"
elif [ "$cores" = all ]; then
  pin=()
  watch_pin=()
  where="every CPU ($(nproc))"
else
  pin=(taskset -c "0-$((cores - 1))")
  watch_pin=(taskset -c "$(($(nproc) - 1))")
  where="CPUs 0-$((cores - 1)) of $(nproc) (the watcher on CPU $(($(nproc) - 1)))"
fi

# The plain command. Our slides: title 4 s, pictures 3 s, videos 4 s, a 2 s transition clip after
# each of the first eleven: 61 s. xfade overlaps its inputs, so each input is longer by the
# transitions it takes part in (2 s at each side), and the videos are held on their last frame.
# plain_command MEDIA-FOLDER OUTPUT
plain_command() {
  local media="$1" output="$2"
  local fit="scale=1280:720:force_original_aspect_ratio=decrease,pad=1280:720:(ow-iw)/2:(oh-ih)/2,setsar=1,fps=30000/1001,format=yuv420p"
  local font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  local kinds=(fade wipeleft slideup circleopen dissolve pixelize radial smoothleft hblur fadeblack diagtl)
  local inputs=(-f lavfi -i "color=c=black:s=1280x720:r=30000/1001:d=6")
  local lengths=(6)
  local filters="[0:v]drawtext=fontfile=$font:text='Summer Holiday':fontsize=48:fontcolor=white:x=120:y=300,$fit[v0];"
  local order=(p1 p2 p3 v1 p4 p5 p6 v2 p7 p8 p9) i=1
  for slide in "${order[@]}"; do
    local length=7
    [ "$slide" = p9 ] && length=5
    case "$slide" in
      p*) inputs+=(-loop 1 -framerate 30000/1001 -t "$length" -i "$media/picture${slide#p}.jpg")
          filters+="[$i:v]$fit[v$i];" ;;
      v*) length=8
          inputs+=(-i "$media/video${slide#v}.mp4")
          filters+="[$i:v]$fit,tpad=stop_mode=clone:stop_duration=4[v$i];" ;;
    esac
    lengths+=("$length")
    i=$((i + 1))
  done
  local joined=v0 total=${lengths[0]}
  for k in $(seq 1 11); do
    local offset=$((total - 2))
    filters+="[$joined][v$k]xfade=transition=${kinds[$((k - 1))]}:duration=2:offset=$offset[x$k];"
    joined=x$k
    total=$((total + ${lengths[$k]} - 2))
  done
  inputs+=(-stream_loop -1 -i "$media/music.mp3")
  "${pin[@]}" ffmpeg -nostdin -loglevel error -y "${inputs[@]}" -filter_complex "${filters%;}" \
    -map "[$joined]" -map "12:a" -c:v libx264 -preset ultrafast -r 30000/1001 -c:a aac -b:a 128k -t "$total" \
    "$output"
}

now() { date +%s.%N; }
duration() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "runs on: $where; load before: $(load)"
best_plain=""
best_scaled=""
best_ours=""
for round in $(seq 1 "$rounds"); do
  echo "== round $round"
  t0=$(now)
  plain_command "$media" "$work/plain.mp4"
  t1=$(now)
  plain_command "$scaled" "$work/plain-scaled.mp4"
  t2=$(now)
  plain=$(echo "$t1 - $t0" | bc)
  scaled_plain=$(echo "$t2 - $t1" | bc)
  echo "plain ffmpeg: $(printf '%.1f' "$plain") s (video $(printf '%.1f' "$(duration "$work/plain.mp4")") s);" \
       "with the pictures at 1280x720 already: $(printf '%.1f' "$scaled_plain") s; load: $(load)"

  "${watch_pin[@]}" python3 "$watcher" watch "$work" "$work/watch.tsv" &
  watch_pid=$!
  sleep 0.3
  lanes=()
  [ -n "${FRAME_LANES:-}" ] && lanes=(--frame-lanes "$FRAME_LANES")
  if ! "${pin[@]}" "$build/wine-run.sh" "$build/bin/storyboard_bench.exe" "$(winpath "$media")" "$(winpath "$work/tmp")" \
         "$(winpath "$work/ours.mp4")" "${lanes[@]}" >"$work/run.txt"; then
    cat "$work/run.txt"
    echo "our production failed" >&2
    exit 1
  fi
  kill -TERM "$watch_pid"
  wait "$watch_pid" || true
  watch_pid=""
  ours=$(awk -F= '/^run_start=/{s=$2} /^run_finish_report=/{e=$2} END{print e - s}' "$work/run.txt")
  echo "frame lanes: $(sed -n 's/^frame_lanes=//p' "$work/run.txt")"
  echo "ours: $(printf '%.1f' "$ours") s (video $(printf '%.1f' "$(duration "$work/ours.mp4")") s); load: $(load)"
  python3 "$watcher" report "$work/run.txt" "$work/watch.tsv" "$work/tmp/MrvTmp" "$work/ours.mp4"
  echo "ratio ours / plain: $(echo "scale=2; $ours / $plain" | bc);" \
       "ours / plain with scaled pictures: $(echo "scale=2; $ours / $scaled_plain" | bc)"
  if [ -z "$best_plain" ] || [ "$(echo "$plain < $best_plain" | bc)" = 1 ]; then best_plain=$plain; fi
  if [ -z "$best_scaled" ] || [ "$(echo "$scaled_plain < $best_scaled" | bc)" = 1 ]; then best_scaled=$scaled_plain; fi
  if [ -z "$best_ours" ] || [ "$(echo "$ours < $best_ours" | bc)" = 1 ]; then best_ours=$ours; fi
done
echo "== best of $rounds: ours $(printf '%.1f' "$best_ours") s, plain $(printf '%.1f' "$best_plain") s" \
     "(scaled pictures $(printf '%.1f' "$best_scaled") s); ratio $(echo "scale=2; $best_ours / $best_plain" | bc)" \
     "($(echo "scale=2; $best_ours / $best_scaled" | bc) against the scaled run); target: at most 1.0 against the scaled run, 0.6 against plain, on 4 cores"
echo "load after: $(load)"
