# Sourced by the production benchmarks: the folders, path and media helpers they share, and the
# storyboard benchmark's media (nine pictures of many sizes, two clips with sound, 20 s of music).
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BENCH_BUILD:-$root/build/x86_64}"
winpath() { echo "Z:${1//\//\\}"; }
mk() { ffmpeg -nostdin -loglevel error -y "$@"; }

# make_storyboard_media FOLDER
make_storyboard_media() {
  local media="$1"
  mkdir -p "$media"
  mk -f lavfi -i testsrc2=s=1920x1080 -frames:v 1 -q:v 3 "$media/picture1.jpg"
  mk -f lavfi -i mandelbrot=s=1600x1200 -frames:v 1 -q:v 3 "$media/picture2.jpg"
  mk -f lavfi -i smptehdbars=s=1024x768 -frames:v 1 -q:v 3 "$media/picture3.jpg"
  mk -f lavfi -i gradients=s=3000x2000:n=5 -frames:v 1 -q:v 3 "$media/picture4.jpg"
  mk -f lavfi -i sierpinski=s=1200x1600 -frames:v 1 -q:v 3 "$media/picture5.jpg"
  mk -f lavfi -i rgbtestsrc=s=800x600 -frames:v 1 -q:v 3 "$media/picture6.jpg"
  mk -f lavfi -i testsrc2=s=4000x3000 -frames:v 1 -q:v 3 "$media/picture7.jpg"
  mk -f lavfi -i yuvtestsrc=s=1280x720 -frames:v 1 -q:v 3 "$media/picture8.jpg"
  mk -f lavfi -i gradients=s=1920x1280:n=3:seed=7 -frames:v 1 -q:v 3 "$media/picture9.jpg"
  mk -f lavfi -i testsrc=s=1280x720:r=30:d=4 -f lavfi -i sine=f=440:d=4 -c:v libx264 -preset fast -pix_fmt yuv420p \
     -c:a aac -shortest "$media/video1.mp4"
  mk -f lavfi -i testsrc2=s=640x480:r=25:d=4 -f lavfi -i sine=f=660:d=4 -c:v libx264 -preset fast -pix_fmt yuv420p \
     -c:a aac -shortest "$media/video2.mp4"
  mk -f lavfi -i "aevalsrc=0.2*sin(2*PI*220*t)+0.2*sin(2*PI*277*t)|0.2*sin(2*PI*330*t):s=44100:d=20" \
     -c:a libmp3lame -b:a 128k "$media/music.mp3"
}

# peak_resident PID NAME: waits for PID to end, noting the largest resident peak (VmHWM) of the
# processes whose command line holds NAME; prints it and returns PID's exit status.
peak_resident() {
  local pid="$1" name="$2" hwm=0 v p status=0
  while kill -0 "$pid" 2>/dev/null && [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" != Z ]; do
    for p in $(pgrep -f "$name" || true); do
      v=$(awk '/VmHWM/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
      [ "${v:-0}" -gt "$hwm" ] && hwm=$v
    done
    sleep 0.2
  done
  wait "$pid" || status=$?
  echo "peak resident (kernel) $((hwm / 1024)) MB"
  return "$status"
}
