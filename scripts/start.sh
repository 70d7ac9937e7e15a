#!/bin/bash
# Installs what is missing, builds, stages the program folder and starts the program under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
ARCHES=x86_64 "$root/scripts/build.sh"
build="$root/build/x86_64"
program="$build/stage/Vostrel.exe"
if [ ! -f "$program" ]; then
  echo "The program folder is staged in $build/stage, but the program has no window yet:"
  echo "the application shell is not built. Run scripts/test.sh to run what exists."
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No DISPLAY: starting a virtual one (Xvfb); the window is not visible on this screen."
  "$build/bench.sh" start
fi
cd "$build/stage"
exec "$build/wine-run.sh" "$program" "$@"
