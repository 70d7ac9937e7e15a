#!/bin/bash
# Runs the 32-bit (i686) test programs under 32-bit Wine. This machine cannot execute 32-bit code,
# so a Debian chroot under build/ holds 32-bit Wine and qemu's user-mode emulator, and the kernel
# hands 32-bit ELF files to that emulator while this script runs. Needs root (chroot, mounts).
#   ./scripts/test32.sh [ctest arguments]   e.g. -R engine_
#   JOBS=n       parallel build jobs and tests (default: the number of CPUs)
#   BUILD_ONLY=1 sets up and builds, runs nothing
#   BUILD=0      runs what the 32-bit tree holds, without building it first
#   SET=ci       only the set CI runs (below): its programs are built and run, nothing else
#   CHROOT_ONLY=1 makes (or updates) the chroot and ends: scripts/test.sh does that beside its builds
#   BENCH=benchmarks/memory.sh  runs that script (BENCH_BUILD names the 32-bit tree) instead of the
#                tests, while the chroot is set up
# The chroot is made once (about 3 minutes and 600 MB of downloads) and reused; every mount and the
# emulator's registration are undone when the script ends, on every path, and a run after a killed
# one first undoes what that one left. The test programs are built in the product's own tree
# (build/i686), whose product files they leave as a product build makes them.
# Exit status 77: this machine cannot register the emulator (binfmt_misc), so nothing ran.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
chroot_dir="$root/build/chroot32"
tree="$root/build/i686"
binfmt=/proc/sys/fs/binfmt_misc
# One handler per chroot, so that runs of two work trees can overlap.
handler="vostrel-i386-$(printf '%s' "$chroot_dir" | md5sum | cut -c1-8)"
# Says that binfmt_misc was mounted by one of these runs: the last one to end unmounts it.
binfmt_mark=/run/vostrel-binfmt-mounted
suite=bookworm

# The set CI runs in 32 bits, which fits its time: the engine's records, transitions (the GDI
# count) and one shard of the production runs with the real encoders, the media and skin code,
# and a session of the real program. The rest runs here without SET.
ci_programs=(engine_records_tests engine_transitions_tests production_run_tests media_tests media_gui_tests
  skin_resources_tests skin_bitmaps_tests skin_controls_tests titlenav_program_tests)
ci_tests='^((engine_records|engine_transitions|media|media_gui|skin_resources|skin_bitmaps|skin_controls|titlenav_program)_tests|production_run_tests\.0)$'

[ "$(id -u)" -eq 0 ] || { echo "test32.sh: needs root (chroot and mounts)" >&2; exit 2; }
skipped=77

phases=()
# NAME COMMAND...: runs one phase, which its first failing step ends, and keeps its time and its
# exit status (in phase_status: a phase called in an "||" list would not stop at a failing step).
phase_status=0
phase() {
  local name="$1" start=$SECONDS
  shift
  set +e
  (set -e; "$@")
  phase_status=$?
  set -e
  phases+=("$(printf '%-16s %5d s' "$name" $((SECONDS - start)))")
  [ $phase_status -eq 0 ] || echo "test32.sh: $name failed ($phase_status)" >&2
}

retry() { # COMMAND...: up to four tries, for downloads
  local attempt
  for attempt in 1 2 3 4; do
    "$@" && return 0
    echo "test32.sh: try $attempt of '$*' failed" >&2
    [ $attempt -lt 4 ] && sleep $((attempt * 10))
  done
  echo "test32.sh: giving up: $*" >&2
  return 1
}

mounts_under() { # the mount points at or below the chroot, deepest first
  awk -v top="$chroot_dir" '$5 == top || index($5, top "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}

# Undoes what a run set up: processes inside the chroot, mounts, the emulator's registration.
# Used at the start too, for what a killed run left behind.
cleanup() {
  local pid link
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    link="$(readlink "/proc/$pid/root" 2>/dev/null)" || continue
    case "$link" in "$chroot_dir"|"$chroot_dir"/*) kill -KILL "$pid" 2>/dev/null || true ;; esac
  done
  [ -e "$binfmt/$handler" ] && echo -1 >"$binfmt/$handler"
  local point
  for point in $(mounts_under); do
    umount "$point" 2>/dev/null || umount -l "$point"
  done
  if [ -e "$binfmt_mark" ] && mountpoint -q "$binfmt" && [ -z "$(ls "$binfmt" | grep -vxE 'register|status')" ]; then
    umount "$binfmt" && rm -f "$binfmt_mark"
  fi
  return 0
}

# The chroot's archives: the ones this machine's apt uses (NAME is debian or debian-security).
archive() {
  local uri
  uri="$(grep -rhoE "https?://[^ ]*/$1/?( |\$)" /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null | head -n1 | tr -d ' ')"
  echo "${uri:-http://deb.debian.org/$1}"
}

mount_chroot() {
  mount -t proc proc "$chroot_dir/proc"
  mount --rbind /sys "$chroot_dir/sys"
  mount --make-rslave "$chroot_dir/sys"
  mount --bind /dev "$chroot_dir/dev"
  mount --bind /dev/pts "$chroot_dir/dev/pts"
  mount -t tmpfs -o mode=1777 shm "$chroot_dir/dev/shm"
  # The work tree at the same path inside, so that paths of the build tree mean the same there.
  mkdir -p "$chroot_dir$root"
  mount --bind "$root" "$chroot_dir$root"
}

in_chroot() { chroot "$chroot_dir" /usr/bin/env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }

base_system() {
  [ -f "$chroot_dir/.vostrel-base" ] && return 0
  command -v debootstrap >/dev/null || retry apt-get install -y -qq --no-install-recommends debootstrap >/dev/null \
    || { apt-get update -qq && retry apt-get install -y -qq --no-install-recommends debootstrap >/dev/null; }
  local attempt
  for attempt in 1 2 3; do
    # A half-made chroot goes first; nothing may be mounted in it then (the work tree is).
    [ -z "$(mounts_under)" ] || { echo "test32.sh: mounts remain under $chroot_dir" >&2; return 1; }
    rm -rf --one-file-system "$chroot_dir"
    if debootstrap --arch=amd64 --variant=minbase "$suite" "$chroot_dir" "$(archive debian)" >"$root/build/debootstrap.log" 2>&1; then
      break
    fi
    echo "test32.sh: debootstrap try $attempt failed (build/debootstrap.log):" >&2
    tail -n 5 "$root/build/debootstrap.log" >&2
    [ $attempt -eq 3 ] && return 1
    sleep $((attempt * 10))
  done
  cat >"$chroot_dir/etc/apt/sources.list" <<EOF
deb $(archive debian) $suite main
deb $(archive debian) $suite-updates main
deb $(archive debian) $suite-backports main
deb $(archive debian-security) $suite-security main
EOF
  printf '#!/bin/sh\nexit 101\n' >"$chroot_dir/usr/sbin/policy-rc.d"
  chmod +x "$chroot_dir/usr/sbin/policy-rc.d"
  echo 'Acquire::Retries "5";' >"$chroot_dir/etc/apt/apt.conf.d/80retries"
  # Tells the build tree's run scripts that they are already inside.
  touch "$chroot_dir/etc/vostrel-wine32" "$chroot_dir/.vostrel-base"
}

# What the test programs need inside: 32-bit Wine with the 64-bit half (the bridges and the
# server run natively), the host programs the bridges start, the machine's fonts and X libraries
# in both architectures, the 32-bit MediaInfo library and what its bridge is compiled with.
libs=(libcups2 libsdl2-2.0-0 libvulkan1 libxcomposite1 libxcursor1 libxi6 libxinerama1 libfontconfig1 libmediainfo0v5)
packages=(wine wine64 wine32:i386 xvfb xauth fontconfig fonts-dejavu-core fonts-dejavu-extra
  ffmpeg sox libsox-fmt-mp3 mplayer wine64-tools libwine-dev libwine-dev:i386 gcc-multilib g++-multilib
  "${libs[@]}" "${libs[@]/%/:i386}")
backports=(qemu-user-static)

chroot_packages() {
  local wanted="${packages[*]} | ${backports[*]}"
  [ "$(cat "$chroot_dir/.vostrel-packages" 2>/dev/null)" = "$wanted" ] && return 0
  in_chroot dpkg --add-architecture i386
  retry in_chroot apt-get update -qq
  retry in_chroot apt-get install -y -qq --no-install-recommends "${packages[@]}" >"$root/build/chroot-packages.log" 2>&1 \
    || { tail -n 20 "$root/build/chroot-packages.log" >&2; return 1; }
  retry in_chroot apt-get install -y -qq --no-install-recommends -t "$suite-backports" "${backports[@]}" \
    >>"$root/build/chroot-packages.log" 2>&1 || { tail -n 20 "$root/build/chroot-packages.log" >&2; return 1; }
  in_chroot apt-get clean
  echo "$wanted" >"$chroot_dir/.vostrel-packages"
}

emulator() {
  local qemu
  for qemu in "$chroot_dir/usr/bin/qemu-i386-static" "$chroot_dir/usr/bin/qemu-i386"; do
    [ -x "$qemu" ] && break
  done
  [ -x "$qemu" ] || { echo "test32.sh: no qemu-i386 in the chroot" >&2; return 1; }
  if ! mountpoint -q "$binfmt"; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
    touch "$binfmt_mark"
  fi
  # i386 ELF executables; flag F opens the emulator now, so it runs inside the chroot too.
  printf '%s' ":$handler:M::\\x7fELF\\x01\\x01\\x01\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x02\\x00\\x03\\x00:\\xff\\xff\\xff\\xff\\xff\\xfe\\xfe\\x00\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xff\\xfe\\xff\\xff\\xff:$qemu:F" \
    >"$binfmt/register"
}

# Whether the kernel takes a handler from us: not in a container without the right to mount
# binfmt_misc or to write its register. Tried with a handler that matches no file.
binfmt_usable() {
  if ! mountpoint -q "$binfmt"; then
    { mount -t binfmt_misc binfmt_misc "$binfmt"; } 2>/dev/null || return 1
    touch "$binfmt_mark"
  fi
  local probe="vostrel-probe-$$"
  { printf ':%s:E::vostrel-probe::/nonexistent:' "$probe" >"$binfmt/register"; } 2>/dev/null || return 1
  echo -1 >"$binfmt/$probe"
}

prepare() {
  base_system
  mount_chroot
  chroot_packages
}

setup() {
  prepare
  emulator
}

build() {
  # The 32-bit tree copies the pictures that the 64-bit programs draw.
  if [ ! -f "$root/build/x86_64/bin/Skins/Default/skin.ini" ]; then
    env ARCHES=x86_64 TARGET=stage JOBS="$jobs" "$root/scripts/build.sh"
  fi
  # A product tree (scripts/build.sh) gets the test programs added; its product files stay built.
  if [ ! -f "$tree/build.ninja" ]; then
    cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
      -DBUILD_TESTING_UNDER_WINE=ON -DVOSTREL_WINE32_ROOT="$chroot_dir" \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686.cmake" >/dev/null
  elif ! grep -qx 'BUILD_TESTING_UNDER_WINE:BOOL=ON' "$tree/CMakeCache.txt" \
    || ! grep -qx "VOSTREL_WINE32_ROOT:PATH=$chroot_dir" "$tree/CMakeCache.txt"; then
    cmake -S "$root" -B "$tree" -DBUILD_TESTING_UNDER_WINE=ON -DVOSTREL_WINE32_ROOT="$chroot_dir" >/dev/null
  fi
  if [ "${SET:-}" = ci ]; then
    cmake --build "$tree" -j "$jobs" --target stage bench_keeper host_bridges host_test_bridges "${ci_programs[@]}"
  else
    cmake --build "$tree" -j "$jobs" -- -k 0
  fi
  cmake --build "$tree" --target stage >/dev/null
}

tests() {
  cd "$tree"
  # As in scripts/test.sh: a new tree starts from the measured times, so the long runs start first.
  local costs=Testing/Temporary/CTestCostData.txt
  if [ ! -f "$costs" ] && [ -f "$root/tests/ctest-costs.txt" ]; then
    mkdir -p Testing/Temporary
    cp "$root/tests/ctest-costs.txt" "$costs"
  fi
  if [ "${SET:-}" = ci ]; then set -- -R "$ci_tests" "$@"; fi
  ctest --output-on-failure -j "$jobs" "$@"
}

main() {
  trap cleanup EXIT
  trap 'exit 130' INT TERM HUP
  cleanup
  if ! binfmt_usable; then
    echo "test32.sh: this machine does not let us register a binfmt_misc handler (a container without" \
      "the right to mount it or write its register?): the 32-bit programs cannot run here; skipped" >&2
    exit $skipped
  fi
  mkdir -p "$root/build"
  if [ -n "${CHROOT_ONLY:-}" ]; then
    phase "chroot" prepare
    echo "== 32-bit chroot: $(printf '%s' "${phases[@]}")"
    return $phase_status
  fi
  phase "chroot" setup
  [ $phase_status -eq 0 ] || exit $phase_status
  if [ "${BUILD:-1}" != 0 ]; then
    phase "build i686" build
    [ $phase_status -eq 0 ] || exit $phase_status
  fi
  if [ -n "${BENCH:-}" ]; then
    case "$BENCH" in /*) ;; *) BENCH="$root/$BENCH" ;; esac
    phase "benchmark" env BENCH_BUILD="$tree" "$BENCH"
  elif [ -z "${BUILD_ONLY:-}" ]; then
    phase "tests i686" tests "$@"
  fi
  [ $phase_status -eq 0 ] || phases+=("(failed: $phase_status)")
  echo "== 32-bit phase times on $(nproc) CPU(s)"
  printf '%s\n' "${phases[@]}"
  return $phase_status
}

# Read whole before it runs, so that an edit of this file cannot change a run under way.
main "$@"; exit
