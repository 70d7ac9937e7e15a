#!/bin/bash
# Installs what is missing, builds, stages the program folder and starts the program under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
ARCHES=x86_64 TARGET=stage "$root/scripts/build.sh"
build="$root/build/x86_64"
program="$build/stage/Vostrel.exe"
if [ ! -f "$program" ]; then
  echo "The program was not built: $program is missing." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No DISPLAY: starting the program on a virtual display (Xvfb), which this screen does not show."
  "$build/bench.sh" start
  echo "Take a picture of it with: scripts/screenshot.sh main.png"
fi
# The program's own log is its debug output; Wine hands it over on the error stream, which goes
# to the log file whole and, without those lines, to this terminal.
log="$build/vostrel.log"
echo "The program's log: $log"
cd "$build/stage"
export WINEDEBUG="${WINEDEBUG:--all,err+module,+debugstr}"
"$build/wine-run.sh" "$program" "$@" 2> >(tee "$log" | grep --line-buffered -v ':debugstr:' >&2)
