#!/bin/bash
# The test command: installs what is missing, builds both targets, runs every test under Wine,
# and prints how long each phase took. TEST32=1 adds the 32-bit set (scripts/test32.sh SET=ci, as
# root, under emulation): it is left out by default, as it does not fit CI's time on two CPUs yet.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
phases=()
phase() { # NAME COMMAND...: runs one phase and keeps its time
  local name="$1" start=$SECONDS rc=0
  shift
  "$@" || rc=$?
  phases+=("$(printf '%-16s %5d s' "$name" $((SECONDS - start)))")
  return $rc
}
tests() {
  cd "$root/build/x86_64"
  # A new build tree starts from the test times measured on two CPUs, so that ctest starts the
  # long runs first and the display-bound tests beside them; later runs keep their own times.
  local costs=Testing/Temporary/CTestCostData.txt
  if [ ! -f "$costs" ] && [ -f "$root/tests/ctest-costs.txt" ]; then
    mkdir -p Testing/Temporary
    cp "$root/tests/ctest-costs.txt" "$costs"
  fi
  ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
}
status=0
phase packages "$root/scripts/setup.sh"
phase "build x86_64" env ARCHES=x86_64 "$root/scripts/build.sh"
phase "build i686" env ARCHES=i686 "$root/scripts/build.sh"
phase tests tests "$@" || status=$?
if [ $status -ne 0 ]; then phases+=("(tests failed: $status)"); fi
if [ "${TEST32:-0}" != 0 ] && [ $# -eq 0 ]; then
  status32=0
  phase "tests 32-bit" env SET=ci "$root/scripts/test32.sh" || status32=$?
  if [ $status32 -ne 0 ]; then phases+=("(32-bit tests failed: $status32)"); status=$status32; fi
fi
echo "== phase times on $(nproc) CPU(s)"
printf '%s\n' "${phases[@]}"
exit $status
