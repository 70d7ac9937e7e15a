#!/bin/bash
# The storyboard benchmark's show (benchmarks/storyboard.sh: a title, nine pictures, two clips with
# sound, eleven 2-second transitions, music; 61 s at 1280x720) made by our production run and by
# melt (Debian package "melt", the MLT framework's command line) on the same CPUs, one after the
# other, alternating which goes first. Prints both times and their ratio, round by round.
#   benchmarks/melt-side-by-side.sh
#   CPUS=0,1 (default; taskset), ROUNDS=3, BENCH_BUILD=/other/build/x86_64 (another build of ours)
# melt gets the same pictures, clips, lengths and music: each picture 3 s on its own, each clip
# its 4 s with its first and last frames held through the transitions beside it (as ours shows
# them), a 2-second luma wipe or dissolve between every two, 1280x720 at 29.97 frames/s, x264
# ultrafast at 2500 kbit/s held constant (as our export asks), AAC sound, the music looped under
# the clips' sound. The title is a still of the same words (melt has no title renderer of ours).
# Every frame is made: melt's consumer drops none (real_time -N: N threads, no dropping).
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
cpus="${CPUS:-0,1}"
rounds="${ROUNDS:-3}"
command -v melt >/dev/null || { echo "melt is needed: apt-get install melt" >&2; exit 1; }
if [ -z "${BENCH_BUILD:-}" ]; then
  cmake --build "$build" --target storyboard_bench stage >/dev/null
fi
work="$(mktemp -d /tmp/melt-side-by-side.XXXXXX)"
trap '[ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
media="$work/media"
make_storyboard_media "$media"
mk -f lavfi -i color=c=black:s=1280x720 -vf \
   "drawtext=fontfile=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf:text='Summer Holiday':fontsize=48:fontcolor=white:x=120:y=300" \
   -frames:v 1 "$media/title.png"
threads=$(echo "$cpus" | awk -F, '{n=0; for (i=1;i<=NF;i++) {split($i,r,"-"); n+= (r[2]==""?1:r[2]-r[1]+1)} print n}')

# The same slides as ours: title 4 s, p1 p2 p3 v1 p4 p5 p6 v2 p7 p8 p9 (pictures 3 s, clips 4 s),
# a transition after each but the last. A mix takes 60 frames of both sides, so every slide is
# longer by 2 s for each transition beside it; a clip's sides are its first and last frame held.
melt_show() {
  local out="$1" m="$media" args=() i=0
  local order=(p1 p2 p3 v1 p4 p5 p6 v2 p7 p8 p9)
  local mixers=(luma mix luma luma mix luma luma mix luma luma mix)
  args+=("$m/title.png" out=179)
  for slide in "${order[@]}"; do
    local mixer="${mixers[$i]}"
    local mix=(-mix 60 -mixer "$mixer")
    [ "$mixer" = mix ] && mix=(-mix 60 -mixer luma softness=1)
    case "$slide" in
      p*) local frames=209; [ "$slide" = p9 ] && frames=149
          args+=("$m/picture${slide#p}.jpg" out=$frames "${mix[@]}") ;;
      v*) args+=("hold:$m/video${slide#v}.mp4" frame=0 out=59 "${mix[@]}" "$m/video${slide#v}.mp4" out=119
                 "hold:$m/video${slide#v}.mp4" frame=119 out=59) ;;
    esac
    i=$((i + 1))
  done
  taskset -c "$cpus" melt -silent -profile atsc_720p_2997 "${args[@]}" \
    -audio-track "$m/music.mp3" out=599 "$m/music.mp3" out=599 "$m/music.mp3" out=599 "$m/music.mp3" out=29 \
    -transition mix a_track=0 b_track=1 always_active=1 sum=1 \
    -consumer "avformat:$out" vcodec=libx264 preset=ultrafast vb=2500k minrate=2500k maxrate=2500k bufsize=2500k \
      x264-params=nal-hrd=cbr acodec=aac ab=128k ar=44100 channels=2 real_time=-"$threads" \
    >"$work/melt.log" 2>&1
}

ours_show() {
  taskset -c "$cpus" "$build/wine-run.sh" "$build/bin/storyboard_bench.exe" "$(winpath "$media")" \
    "$(winpath "$work/tmp")" "$(winpath "$1")" >"$work/run.txt"
}

now() { date +%s.%N; }
length() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); both on CPUs $cpus"
echo "melt $(melt --version 2>&1 | head -1 | awk '{print $2}'), ours from $build"
ours_all=() melt_all=()
for round in $(seq 1 "$rounds"); do
  order=(ours melt)
  [ $((round % 2)) = 0 ] && order=(melt ours)
  for who in "${order[@]}"; do
    rm -rf "$work/tmp" && mkdir -p "$work/tmp"
    start=$(now)
    if [ "$who" = ours ]; then
      ours_show "$work/ours.mp4" || { cat "$work/run.txt"; echo "our production failed" >&2; exit 1; }
      ours=$(awk -F= '/^run_start=/{s=$2} /^run_finish_report=/{e=$2} END{print e - s}' "$work/run.txt")
      whole=$(echo "$(now) - $start" | bc)
    else
      melt_show "$work/melt.mp4" || { tail -5 "$work/melt.log"; echo "melt failed" >&2; exit 1; }
      melt_time=$(echo "$(now) - $start" | bc)
    fi
  done
  ours_all+=("$whole") melt_all+=("$melt_time")
  printf 'round %d (%s first): ours %.1f s (run %.1f s, video %.1f s), melt %.1f s (video %.1f s), ratio %.2f; load %s\n' \
    "$round" "${order[0]}" "$whole" "$ours" "$(length "$work/ours.mp4")" "$melt_time" "$(length "$work/melt.mp4")" \
    "$(echo "scale=3; $whole / $melt_time" | bc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
done
sum() { local t=0; for v in "$@"; do t=$(echo "$t + $v" | bc); done; echo "$t"; }
printf 'all %d rounds: ours %.1f s, melt %.1f s, ratio %.2f (ours / melt, whole processes)\n' "$rounds" \
  "$(sum "${ours_all[@]}")" "$(sum "${melt_all[@]}")" \
  "$(echo "scale=3; $(sum "${ours_all[@]}") / $(sum "${melt_all[@]}")" | bc)"
