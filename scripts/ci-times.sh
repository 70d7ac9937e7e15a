#!/bin/bash
# Takes the CI figure again: a fresh clone of this checkout's HEAD, `.ci/run` in it on two CPUs
# (CPUS=0,1 by default; CPUS= runs on all), the phase times at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
clone="${CLONE:-$(mktemp -d /tmp/vostrel-ci.XXXXXX)}"
git clone -q "$root" "$clone"
echo "fresh clone in $clone"
cd "$clone"
start=$SECONDS
if [ -n "${CPUS-0,1}" ]; then
  taskset -c "${CPUS-0,1}" .ci/run
else
  .ci/run
fi
echo "== .ci/run took $((SECONDS - start)) s"
