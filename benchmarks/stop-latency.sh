#!/bin/bash
# Stop latency of the production on the storyboard benchmark's storyboard (benchmarks/storyboard.sh):
# how long after a cancel, and after the first failure, the end report comes. Target: within 2 s
# on 4 cores.
#   benchmarks/stop-latency.sh
#   CORES=4 (default: the run on CPUs 0-3; CORES=all: every CPU)
#   CPUS=4-7 (the run on these CPUs instead, for a machine whose first CPUs are kept free)
#   CANCEL_AFTER="3 8 15" (seconds after the start at which the user cancels, one run each)
#   BROKEN="1 5 9" (which picture is broken, one run each: early, while videos and transitions
#   are encoded, late)
# Each run prints when the run started, the cancel or the first failure (the moment the run's abort
# flag was first seen), the end report, and the difference.
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
cores="${CORES:-4}"
cmake --build "$build" --target storyboard_bench stage >/dev/null

work="$(mktemp -d /tmp/stop-latency.XXXXXX)"
trap '[ -n "${KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"' EXIT
media="$work/media"
mkdir -p "$media"
make_storyboard_media "$media"

where="${cores} cores"
if [ -n "${CPUS:-}" ]; then pin=(taskset -c "$CPUS"); where="CPUs $CPUS"
elif [ "$cores" = all ]; then pin=(); else pin=(taskset -c "0-$((cores - 1))"); fi
value() { tr -d '\r' <"$1" | sed -n "s/^$2=//p"; }
echo "machine: $(nproc) cores, run on ${where}; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
# one_run LABEL OPTION VALUE MARK-KEY
one_run() {
  local label="$1" option="$2" arg="$3" key="$4" n="$5"
  local run="$work/run$n"
  mkdir -p "$run/tmp"
  "${pin[@]}" "$build/wine-run.sh" "$build/bin/storyboard_bench.exe" "$(winpath "$media")" "$(winpath "$run/tmp")" \
    "$(winpath "$run/out.mp4")" "$option" "$arg" >"$run/out.txt" 2>/dev/null || true
  local start mark report
  start=$(value "$run/out.txt" run_start)
  mark=$(value "$run/out.txt" "$key")
  report=$(value "$run/out.txt" run_finish_report)
  if [ -z "$mark" ] || [ -z "$report" ]; then
    echo "$label: no ${key} or no end report ($(value "$run/out.txt" result))"
    return
  fi
  printf '%-28s %s at %5.1f s, end report at %5.1f s: %5.2f s later (result %s)\n' "$label" "$key" \
    "$(echo "$mark - $start" | bc)" "$(echo "$report - $start" | bc)" "$(echo "$report - $mark" | bc)" \
    "$(value "$run/out.txt" result)"
}
n=0
for s in ${CANCEL_AFTER:-3 8 15}; do
  n=$((n + 1)); one_run "cancel after $s s" --cancel-after "$s" cancel_at "$n"
done
for p in ${BROKEN:-1 5 9}; do
  n=$((n + 1)); one_run "broken picture $p" --broken-picture "$p" first_failure "$n"
done
echo "target: every end report within 2 s; load after: $(cut -d' ' -f1-3 /proc/loadavg)"
