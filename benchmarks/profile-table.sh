#!/bin/bash
# One short show through every shipped output profile, each with the export dialog's defaults (a
# title with long words, a picture with a circle and black, white, grey, red, green and blue
# patches, a portrait clip with a tone and the same patches, music under it all), made by our
# production run under Wine; then every video is read back with the host's ffprobe and ffmpeg and
# one table row printed: container, codecs, pixel format, range, colour tags, size, display
# aspect, frame rate, sound, decode errors, the decoded patches, the circle's roundness and the
# title's edges. Ends with status 1 when a row is wrong (its last column says what).
#   benchmarks/profile-table.sh
#   SET=ci        one profile of each container only (what CI runs)
#   IDS="203 208" these profiles only
#   NO_BUILD=1    use the build as it is; KEEP=1 keeps the work folder
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
if [ -z "${NO_BUILD:-}" ]; then
  if [ ! -x "$build/wine-run.sh" ]; then
    ARCHES=x86_64 "$root/scripts/build.sh" >/dev/null
  else
    cmake --build "$build" --target profile_table >/dev/null
  fi
fi
command -v python3 >/dev/null || { echo "python3 is needed to read the videos" >&2; exit 1; }

# In the build folder: a 32-bit build runs the program in a chroot, which sees that folder but not
# the host's /tmp.
work="$(mktemp -d "$build/profile-table.XXXXXX")"
trap '[ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
media="$work/media"
mkdir -p "$media" "$work/out"

# Patches in a row, each 100 x 100 from x = 100: black, white, grey, red, green, blue; below them
# a white circle (radius 180 about 400,380).
patches="drawbox=x=100:y=20:w=100:h=100:c=black:t=fill,drawbox=x=200:y=20:w=100:h=100:c=white:t=fill,\
drawbox=x=300:y=20:w=100:h=100:c=0x808080:t=fill,drawbox=x=400:y=20:w=100:h=100:c=0xFF0000:t=fill,\
drawbox=x=500:y=20:w=100:h=100:c=0x00FF00:t=fill,drawbox=x=600:y=20:w=100:h=100:c=0x0000FF:t=fill"
mk -f lavfi -i color=c=0x303030:s=800x600 -vf \
   "geq=r='if(lt(hypot(X-400,Y-380),180),255,48)':g='if(lt(hypot(X-400,Y-380),180),255,48)':b='if(lt(hypot(X-400,Y-380),180),255,48)',format=rgb24,$patches" \
   -frames:v 1 "$media/picture.png"
# A phone's portrait clip: BT.709, limited range, the same patches at half size, a 1 kHz tone.
clip_patches="drawbox=x=30:y=100:w=50:h=50:c=black:t=fill,drawbox=x=80:y=100:w=50:h=50:c=white:t=fill,\
drawbox=x=130:y=100:w=50:h=50:c=0x808080:t=fill,drawbox=x=180:y=100:w=50:h=50:c=0xFF0000:t=fill,\
drawbox=x=230:y=100:w=50:h=50:c=0x00FF00:t=fill,drawbox=x=280:y=100:w=50:h=50:c=0x0000FF:t=fill"
mk -f lavfi -i "color=c=0x303030:s=360x640:r=30:d=2,$clip_patches,scale=out_color_matrix=bt709:out_range=tv:flags=bilinear+accurate_rnd,format=yuv420p" \
   -f lavfi -i sine=f=1000:d=2 -c:v libx264 -preset fast -qp 5 -colorspace bt709 -color_primaries bt709 \
   -color_trc bt709 -color_range tv -c:a aac -shortest "$media/portrait.mp4"
# Music that sounds throughout: encoders that aim at a rate spend less on silence.
mk -f lavfi -i "aevalsrc=0.2*sin(2*PI*220*t)+0.1*sin(2*PI*1330*t)|0.2*sin(2*PI*330*t)+0.1*sin(2*PI*1870*t):s=44100:d=12" \
   -c:a libmp3lame -b:a 192k "$media/music.mp3"

ids="${IDS:-}"
if [ -z "$ids" ] && [ "${SET:-}" = ci ]; then
  # The first profile of each container (mp4, avi, wmv, mov, mkv, flv, webm, mpg, 3gp, ts).
  ids="203 201 202 204 205 206 207 208 209 504"
fi
# shellcheck disable=SC2086
"$build/wine-run.sh" "$build/bin/profile_table.exe" "$(winpath "$media")" "$(winpath "$work/out")" $ids \
  >"$work/made.txt" 2>"$work/wine.txt" || true
grep -q '^made=' "$work/made.txt" || { cat "$work/wine.txt" "$work/made.txt" >&2; echo "no video was made" >&2; exit 1; }
python3 "$root/benchmarks/profiletable/read_videos.py" "$work/made.txt" "$media/portrait.mp4"
