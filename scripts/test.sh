#!/bin/bash
# The test command: installs what is missing, builds both targets, runs every test under Wine,
# and prints how long each phase took. Run as root with no ctest arguments, it then runs the 32-bit
# set too (scripts/test32.sh SET=ci, under emulation), whose chroot is made beside the builds;
# TEST32=0 leaves it out. A machine that cannot register the emulator skips that phase and says so.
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
chroot_log="$root/build/test32-chroot.log"
chroot_pid=""
# The chroot's downloads and unpacking wait on the network and the disk, not the compilers.
start_chroot() {
  mkdir -p "$root/build"
  env CHROOT_ONLY=1 "$root/scripts/test32.sh" >"$chroot_log" 2>&1 &
  chroot_pid=$!
}
# A test run that ends early ends the chroot's setup too, which then undoes its mounts.
build32_pid=""
trap '[ -z "$chroot_pid" ] || { kill "$chroot_pid" 2>/dev/null; wait "$chroot_pid" 2>/dev/null; }
      [ -z "$build32_pid" ] || { kill "$build32_pid" 2>/dev/null; wait "$build32_pid" 2>/dev/null; }' EXIT
trap 'exit 130' INT TERM HUP
status=0
phase packages "$root/scripts/setup.sh"
if [ $run32 = 1 ]; then start_chroot; fi
phase "build x86_64" env ARCHES=x86_64 "$root/scripts/build.sh"
# The 32-bit product builds beside the tests, at the lowest priority: the display-bound tests run
# one at a time and leave a CPU partly idle, which the compiler takes without slowing them much.
build32_log="$root/build/build-i686.log"
(
  start=$SECONDS rc=0
  nice -n 19 env ARCHES=i686 "$root/scripts/build.sh" || rc=$?
  echo $((SECONDS - start)) >"$build32_log.seconds"
  exit $rc
) >"$build32_log" 2>&1 &
build32_pid=$!
phase tests tests "$@" || status=$?
if [ $status -ne 0 ]; then phases+=("(tests failed: $status)"); fi
build32_status=0
wait "$build32_pid" || build32_status=$?
build32_pid=""
phases+=("$(printf '%-16s %5d s (beside the tests)' "build i686" "$(cat "$build32_log.seconds" 2>/dev/null || echo 0)")")
if [ $build32_status -ne 0 ]; then
  echo "test.sh: the 32-bit build failed ($build32_log):" >&2
  tail -n 30 "$build32_log" >&2
  phases+=("(32-bit build failed: $build32_status)")
  status=$build32_status
fi
if [ $run32 = 1 ]; then
  chroot_status=0
  phase "wait chroot32" wait "$chroot_pid" || chroot_status=$?
  chroot_pid=""
  # The setup's own time, from its last line.
  chroot_time="$(sed -n 's/^== 32-bit chroot: chroot *\([0-9]*\) s$/\1/p' "$chroot_log")"
  [ -z "$chroot_time" ] || phases+=("$(printf '%-16s %5d s (beside the builds)' "chroot 32-bit" "$chroot_time")")
  status32=$chroot_status
  if [ "$chroot_status" -eq 0 ]; then
    status32=0
    phase "tests 32-bit" env SET=ci "$root/scripts/test32.sh" || status32=$?
  elif [ "$chroot_status" -ne 77 ]; then
    echo "test.sh: the 32-bit chroot could not be made ($chroot_log):" >&2
    tail -n 20 "$chroot_log" >&2
    phases+=("(32-bit chroot failed: $chroot_status)")
  fi
  if [ "$status32" -eq 77 ]; then
    [ "$chroot_status" -ne 77 ] || tail -n 1 "$chroot_log" >&2
    phases+=("(32-bit set skipped: this machine cannot register binfmt_misc handlers)")
  elif [ "$status32" -ne 0 ]; then
    [ "$chroot_status" -ne 0 ] || phases+=("(32-bit tests failed: $status32)")
    status=$status32
  fi
fi
echo "== phase times on $(nproc) CPU(s)"
printf '%s\n' "${phases[@]}"
exit $status
