#!/bin/bash
# The test command as a small, busy CI machine runs it: pinned to two CPUs, one of them shared
# with a busy loop from start to end, so that every wait meets a slow machine.
#   CPUS=0,1   the two CPUs (the loop runs on the first)
# Arguments go to scripts/test.sh (and from there to ctest).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cpus="${CPUS:-0,1}"
busy="${cpus%%,*}"
taskset -c "$busy" nice -n 0 sh -c 'while :; do :; done' &
spinner=$!
trap 'kill "$spinner" 2>/dev/null || true' EXIT
start=$SECONDS
status=0
JOBS="${JOBS:-2}" taskset -c "$cpus" "$root/scripts/test.sh" "$@" || status=$?
echo "== busy run on CPUs $cpus (a busy loop on $busy): $((SECONDS - start)) s, exit $status"
exit $status
