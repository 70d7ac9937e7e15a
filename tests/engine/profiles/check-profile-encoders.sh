#!/bin/bash
# Encodes a short test clip for every profile of a plain Profile.xml with the build machine's
# ffmpeg, using the encoder options the conversion command builder gives for the profile's codec
# names and container, then checks the result with ffprobe. Tried per profile: the defaults,
# every frame size of the list, and every pair of audio bit rate and sample rate (the export
# dialog offers those; frame rate and channels are the profile's defaults). Profiles run in
# parallel, one per core.
#   check-profile-encoders.sh Profile.xml ffmpeg ffprobe
set -uo pipefail
profiles="$1"
ffmpeg="${2:-ffmpeg}"
ffprobe="${3:-ffprobe}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
video_args() {
  case "$1" in
    h264|x264|libx264) echo "-c:v libx264 -pix_fmt yuv420p -preset veryfast" ;;
    hevc) echo "-c:v libx265 -pix_fmt yuv420p" ;;
    mpeg4) echo "-c:v mpeg4" ;;
    xvid) echo "-c:v mpeg4 -vtag XVID" ;;
    divx) echo "-c:v mpeg4 -vtag DIVX" ;;
    msmpeg4|wmv1|wmv2|mpeg1video|mpeg2video|flv|h263|mjpeg) echo "-c:v $1" ;;
    vp8) echo "-c:v libvpx" ;;
    vp9) echo "-c:v libvpx-vp9 -row-mt 1 -deadline realtime -cpu-used 8" ;;
    theora) echo "-c:v libtheora" ;;
    *) return 1 ;;
  esac
}

# The builder's rate options: a constant rate for the encoders that can pad, the quickest
# quality's constant quality for those that cannot, else the rate as the encoder's aim.
rate_args() {
  local k="$2"
  case "$1" in
    h264|x264|libx264) echo "-b:v ${k}k -minrate ${k}k -maxrate ${k}k -bufsize ${k}k -x264-params nal-hrd=cbr" ;;
    mpeg4|xvid|divx) echo "-b:v ${k}k -minrate ${k}k -maxrate ${k}k -bufsize ${k}k" ;;
    mpeg1video|mpeg2video) echo "-b:v ${k}k -minrate ${k}k -maxrate ${k}k -bufsize $((k < 1835 ? k : 1835))k" ;;
    msmpeg4|wmv1|wmv2|flv|h263|mjpeg) echo "-q:v 8" ;;
    vp8|vp9) echo "-crf 40 -b:v 0" ;;
    *) echo "-b:v ${k}k" ;;
  esac
}

audio_args() {
  case "$1" in
    aac|mp2|ac3|wmav1|wmav2|pcm_s16le|flac) echo "-c:a $1" ;;
    mp3|libmp3lame) echo "-c:a libmp3lame" ;;
    vorbis|libvorbis) echo "-c:a libvorbis" ;;
    opus|libopus) echo "-c:a libopus" ;;
    amr_nb|amrnb) echo "-c:a libopencore_amrnb" ;;
    *) return 1 ;;
  esac
}

container() {
  case "$1" in
    mp4|m4v) echo mp4 ;; mov) echo mov ;; avi) echo avi ;; wmv|asf) echo asf ;; mkv) echo matroska ;;
    webm) echo webm ;; flv) echo flv ;; 3gp) echo 3gp ;; 3g2) echo 3g2 ;; mpg|vob) echo dvd ;;
    mpeg) echo mpeg ;; ts|m2ts) echo mpegts ;; ogv) echo ogg ;;
    *) return 1 ;;
  esac
}

# One line per profile: id|ovc|oac|fmt|resolutions|abr|sr|channels|dres|dfps|dvbr|dabr|dsr|dch
extract() {
  awk '
    function attr(line, name,   m) { return match(line, name "=\"[^\"]*\"") ? substr(line, RSTART + length(name) + 2, RLENGTH - length(name) - 3) : "" }
    function text(line, name,   m) { return match(line, "<" name ">[^<]*</" name ">") ? substr(line, RSTART + length(name) + 2, RLENGTH - 2 * length(name) - 5) : "" }
    /<format / { id = attr($0, "id"); ovc = attr($0, "ovc"); oac = attr($0, "oac"); fmt = attr($0, "fmt"); indef = 0; delete v; delete d }
    /<default>/ { indef = 1 }
    {
      n = split("resolution fps vbr abr sr channel", keys, " ")
      for (i = 1; i <= n; i++) { t = text($0, keys[i]); if (t != "") { if (indef) d[keys[i]] = t; else v[keys[i]] = t } }
    }
    /<\/format>/ {
      gsub(/\./, "", fmt)
      print id "|" ovc "|" oac "|" fmt "|" v["resolution"] "|" v["abr"] "|" v["sr"] "|" v["channel"] "|" d["resolution"] "|" d["fps"] "|" d["vbr"] "|" d["abr"] "|" d["sr"] "|" d["channel"]
    }' "$1"
}

number() { echo "${1//[!0-9]/}"; }

failures=0
encodes=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# encode ID EXT FORMAT VIDEOARGS AUDIOARGS SIZE FPS RATEARGS ABR SR CH [audio-only]
encode() {
  local id="$1" ext="$2" format="$3" vargs="$4" aargs="$5" size="$6" fps="$7" rargs="$8" abr="$9" sr="${10}" ch="${11}" audio_only="${12:-}"
  local out="$work/p$id.$ext" expect_v=1
  local -a input=(-f lavfi -i "testsrc=size=${size}:rate=${fps}")
  local -a video=($vargs $rargs -r "$fps" -s "$size")
  if [ -n "$audio_only" ]; then input=(); video=(-vn); expect_v=0; fi
  rm -f "$out"
  encodes=$((encodes + 1))
  if ! "$ffmpeg" -nostdin -v error -y "${input[@]}" -f lavfi -i "sine=frequency=440:sample_rate=${sr}" -t 0.4 \
       -f "$format" "${video[@]}" $aargs -b:a "${abr}k" -ar "$sr" -ac "$ch" "$out" 2>"$work/log"; then
    fail "profile $id ($size, ${abr}k, ${sr} Hz, $ch ch): $(head -c 400 "$work/log")"
    return
  fi
  local audio picture
  audio="$("$ffprobe" -v error -select_streams a:0 -show_entries stream=codec_type -of csv=p=0 "$out" 2>&1 | head -n 1)"
  [ "$audio" = audio ] || fail "profile $id ($size, ${abr}k, ${sr} Hz): no sound in the result"
  if [ "$expect_v" = 1 ]; then
    picture="$("$ffprobe" -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0 "$out" 2>&1 | head -n 1)"
    [ "${picture%%,}" = "${size/x/,}" ] || fail "profile $id: expected a ${size} picture, ffprobe says: $picture"
  fi
}

# check_profile LINE: every encode of one profile; prints its failures and one line "encodes N".
check_profile() {
  local id ovc oac fmt sizes abrs srs chans dres dfps dvbr dabr dsr dch
  IFS='|' read -r id ovc oac fmt sizes abrs srs chans dres dfps dvbr dabr dsr dch <<<"$1"
  local vargs aargs format fps vbr size abr sr
  vargs="$(video_args "$ovc")" || { fail "profile $id: unknown video codec $ovc"; return; }
  aargs="$(audio_args "$oac")" || { fail "profile $id: unknown audio codec $oac"; return; }
  format="$(container "$fmt")" || { fail "profile $id: unknown container $fmt"; return; }
  fps="$(number "${dfps%%.*}")"
  vbr="$(rate_args "$ovc" "$(number "$dvbr")")"
  encode "$id" "$fmt" "$format" "$vargs" "$aargs" "$dres" "$fps" "$vbr" "$(number "$dabr")" "$(number "$dsr")" "$dch"
  local -a list abr_list sr_list
  IFS=',' read -ra list <<<"$sizes"
  for size in "${list[@]}"; do
    [ "$size" = "$dres" ] || encode "$id" "$fmt" "$format" "$vargs" "$aargs" "$size" "$fps" "$vbr" "$(number "$dabr")" "$(number "$dsr")" "$dch"
  done
  IFS=',' read -ra abr_list <<<"$abrs"
  IFS=',' read -ra sr_list <<<"$srs"
  for abr in "${abr_list[@]}"; do
    for sr in "${sr_list[@]}"; do
      encode "$id" "$fmt" "$format" "$vargs" "$aargs" "$dres" "$fps" "$vbr" "$(number "$abr")" "$(number "$sr")" "$dch" audio-only
    done
  done
}

if [ "${4:-}" = --one ]; then
  check_profile "$5"
  echo "encodes $encodes"
  exit 0
fi

lines="$work/profiles.txt"
extract "$profiles" >"$lines"
count="$(wc -l <"$lines")"
[ "$count" -gt 0 ] || fail "no profile found in $profiles"
tr '\n' '\0' <"$lines" | xargs -0 -P "$(nproc)" -I{} bash "$0" "$profiles" "$ffmpeg" "$ffprobe" --one {} >"$work/results.txt"
grep '^FAIL' "$work/results.txt"
failures=$((failures + $(grep -c '^FAIL' "$work/results.txt")))
encodes=$(awk '/^encodes/ { n += $2 } END { print n + 0 }' "$work/results.txt")
echo "$count profiles, $encodes encodes, $failures failures"
[ "$failures" -eq 0 ]
