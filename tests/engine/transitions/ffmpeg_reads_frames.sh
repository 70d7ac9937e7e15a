#!/bin/bash
# The frame files of every kind, written under Wine, read back by the host's ffmpeg as the image2
# sequence the transition clip command uses: the number of frames and their size.
#   ffmpeg_reads_frames.sh WINE_RUN WRITER_EXE WORK_DIR
set -u
run="$1"; writer="$2"; work="$3"
command -v ffprobe >/dev/null || { echo "no ffprobe on this machine"; exit 77; }
status=0
for size in 320x180 65x37; do
  width="${size%x*}"; height="${size#*x}"
  dir="$work/$size"
  rm -rf "$dir"; mkdir -p "$dir"
  windows_dir="Z:$(echo "$dir" | tr / '\\')"
  # A busy machine can let Wine's start of the writer die in its loader: a real fault fails every time.
  written=0
  for attempt in 1 2 3; do
    code=0
    "$run" "$writer" "$windows_dir" "$width" "$height" >/dev/null || code=$?
    [ $code -eq 0 ] && { written=1; break; }
    echo "writer ended with $code at $size (start $attempt)"
    sleep $attempt
  done
  [ $written -eq 1 ] || { echo "writer failed at $size"; exit 1; }
  for kind in $(seq 1 20); do
    if [ "$kind" -eq 3 ]; then
      cells=$(( ((width + 19) / 20) * ((height + 19) / 20) ))
      per=$(( (height * (width / 20) / 20) / 49 + 1 ))
      expected=$(( cells / per ))
    elif [ "$kind" -le 10 ]; then expected=48
    else expected=50; fi
    got=$(ffprobe -v error -f image2 -i "$dir/$(printf 'kind%02d' "$kind")/img%03d.jpg" -count_frames \
          -select_streams v:0 -show_entries stream=width,height,nb_read_frames -of csv=p=0)
    if [ "$got" != "$width,$height,$expected" ]; then
      echo "kind $kind at $size: ffprobe says '$got', expected '$width,$height,$expected'"
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "ffmpeg read every kind's frames"
rm -rf "$work"
exit $status
