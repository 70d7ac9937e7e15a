#!/bin/bash
# The test command: installs what is missing, builds both targets, runs every test under Wine,
# and prints how long each phase took. Run as root with no ctest arguments, it also runs the 32-bit
# set (scripts/test32.sh SET=ci, under emulation) beside the 64-bit tests, its chroot made beside
# the 64-bit build; TEST32=0 leaves it out. A machine that cannot register the emulator skips that
# set and says so.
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
run32=0
if [ "${TEST32:-1}" != 0 ] && [ $# -eq 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then run32=1; else echo "test.sh: the 32-bit set needs root; left out"; fi
fi
mkdir -p "$root/build"
chroot_log="$root/build/test32-chroot.log"
build32_log="$root/build/build-i686.log"
set32_log="$root/build/test32-set.log"
x64_built="$root/build/.x86_64-build-status"
side_status="$root/build/.side32-status"
rm -f "$x64_built" "$side_status"
# The 32-bit side runs beside the 64-bit work from the start: the chroot's downloads and unpacking
# (which wait on the network and the disk) beside the 64-bit build; after it the 32-bit product and
# the set's programs, at the lowest priority, and the set's tests, beside the 64-bit tests, whose
# display-bound entries run one at a time and leave the CPUs partly idle. The 32-bit tests have a
# display and a Wine server of their own. Each step writes "name status seconds" to $side_status.
side32() {
  local start=$SECONDS rc=0 chroot_rc=0
  if [ $run32 = 1 ]; then
    env CHROOT_ONLY=1 "$root/scripts/test32.sh" >"$chroot_log" 2>&1 || chroot_rc=$?
    echo "chroot $chroot_rc $((SECONDS - start))" >>"$side_status"
  fi
  # The compilers belong to the 64-bit build until it has ended (or failed).
  until [ -s "$x64_built" ]; do sleep 2; done
  [ "$(cat "$x64_built")" = 0 ] || return 0
  start=$SECONDS
  nice -n 19 env ARCHES=i686 "$root/scripts/build.sh" >"$build32_log" 2>&1 || rc=$?
  echo "build32 $rc $((SECONDS - start))" >>"$side_status"
  [ $rc = 0 ] && [ $run32 = 1 ] && [ $chroot_rc = 0 ] || return 0
  start=$SECONDS
  rc=0
  env SET=ci BUILD_NICE=19 "$root/scripts/test32.sh" >"$set32_log" 2>&1 || rc=$?
  echo "set32 $rc $((SECONDS - start))" >>"$side_status"
}
side_value() { # STEP FIELD: the step's status (2) or seconds (3), empty when it did not run
  awk -v step="$1" -v field="$2" '$1 == step { print $field }' "$side_status" 2>/dev/null
}
side_pid=""
# A test run that ends early ends the 32-bit side too; the 32-bit script then undoes its mounts.
trap '[ -z "$side_pid" ] || { pkill -TERM -P "$side_pid" 2>/dev/null; kill "$side_pid" 2>/dev/null; wait "$side_pid" 2>/dev/null; }' EXIT
trap 'exit 130' INT TERM HUP
status=0
phase packages "$root/scripts/setup.sh"
side32 </dev/null &
side_pid=$!
x64_status=0
phase "build x86_64" env ARCHES=x86_64 "$root/scripts/build.sh" || x64_status=$?
echo $x64_status >"$x64_built"
[ $x64_status = 0 ] || { echo "== phase times on $(nproc) CPU(s)"; printf '%s\n' "${phases[@]}"; exit $x64_status; }
phase tests tests "$@" || status=$?
if [ $status -ne 0 ]; then phases+=("(tests failed: $status)"); fi
phase "wait 32-bit" wait "$side_pid"
side_pid=""
build32_status="$(side_value build32 2)"
phases+=("$(printf '%-16s %5d s (beside the tests)' "build i686" "$(side_value build32 3)")")
if [ "${build32_status:-1}" -ne 0 ]; then
  echo "test.sh: the 32-bit build failed ($build32_log):" >&2
  tail -n 30 "$build32_log" >&2
  phases+=("(32-bit build failed: ${build32_status:-did not end})")
  status=${build32_status:-1}
fi
if [ $run32 = 1 ]; then
  chroot_status="$(side_value chroot 2)"
  phases+=("$(printf '%-16s %5d s (beside the build)' "chroot 32-bit" "$(side_value chroot 3)")")
  status32="$(side_value set32 2)"
  if [ "${chroot_status:-1}" -ne 0 ] && [ "${chroot_status:-1}" -ne 77 ]; then
    echo "test.sh: the 32-bit chroot could not be made ($chroot_log):" >&2
    tail -n 20 "$chroot_log" >&2
    phases+=("(32-bit chroot failed: ${chroot_status:-did not end})")
    status=1
  elif [ "$chroot_status" -eq 77 ]; then
    tail -n 1 "$chroot_log" >&2
    phases+=("(32-bit set skipped: this machine cannot register binfmt_misc handlers)")
  elif [ -n "$status32" ]; then
    # The set's own output: what it picked, each entry's result and its phase times.
    echo "== the 32-bit set ($set32_log)"
    grep -v '^\[[0-9]*/[0-9]*\] ' "$set32_log" || true
    phases+=("$(printf '%-16s %5d s (beside the tests)' "tests 32-bit" "$(side_value set32 3)")")
    if [ "$status32" -eq 77 ]; then
      phases+=("(32-bit set skipped: this machine cannot register binfmt_misc handlers)")
    elif [ "$status32" -ne 0 ]; then
      phases+=("(32-bit tests failed: $status32)")
      status=$status32
    fi
  fi
fi
echo "== phase times on $(nproc) CPU(s)"
printf '%s\n' "${phases[@]}"
exit $status
