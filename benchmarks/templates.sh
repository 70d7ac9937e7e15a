#!/bin/bash
# Template store benchmark: a template folder with the program's own Template.xml and one title
# folder describing COUNTS titles (default 64 2000 20000), loaded as start-up loads it; beside it,
# the same title file read whole, as it was read before title folders had bounds.
#   benchmarks/templates.sh          (run it under taskset, e.g. taskset -c 4-7)
set -euo pipefail
. "$(dirname "$0")/bench-common.sh"
cmake --build "$build" --target templates_bench >/dev/null
work="$(mktemp -d /tmp/templates-bench.XXXXXX)"
trap '"$build/bench.sh" stop >/dev/null; rm -rf "$work"' EXIT
"$build/bench.sh" start >/dev/null
mkdir -p "$work/template/Title/Many"
cp "$build/bin/template/Template.xml" "$work/template/"
uptime | sed 's/.*load/load/'
"$build/wine-run.sh" "$build/bin/templates_bench.exe" "$(winpath "$work/template")" ${COUNTS:-64 2000 20000}
