#!/bin/bash
# Runs the 32-bit (i686) test programs under 32-bit Wine. This machine cannot execute 32-bit code,
# so a Debian chroot under build/ holds 32-bit Wine and qemu's user-mode emulator, and the kernel
# hands 32-bit ELF files to that emulator while this script runs. Needs root (chroot, mounts).
#   ./scripts/test32.sh [ctest arguments]   e.g. -R engine_
#   JOBS=n       parallel build jobs and tests (default: the number of CPUs)
#   BUILD_ONLY=1 sets up and builds, runs nothing
#   BUILD=0      runs what the 32-bit tree holds, without building it first
#   SET=ci       only the set CI runs (below): its programs are built and run, nothing else
#   SHARD=n      with SET=ci, that shard (0, 1 or 2) instead of the one the commit picks
#   BUILD_NICE=n builds at that priority (scripts/test.sh builds beside its tests at 19)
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

# The set CI runs in 32 bits. Every test program does not fit its time, so it runs a fixed set
# (the engine's records, transitions (the GDI count) and one shard of the production runs with the
# real encoders, the media and skin code, and a session of the real program) and one of three
# shards of the rest, balanced by their measured 32-bit times (tests/ctest-costs-i686.txt). The
# commit picks the shard: the number of commits modulo 3, so three commits in a row run every
# program (a shallow clone, which cannot count them, takes its commit's name instead).
ci_fixed='^((engine_records|engine_transitions|media|media_gui|skin_resources|skin_bitmaps|skin_controls|titlenav_program)_tests|production_run_tests\.0)$'
ci_shards=3
ci_list="$tree/test32-set.txt"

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

# The shard of the rest this run takes, and why: SHARD, else the commit.
pick_shard() {
  if [ -n "${SHARD:-}" ]; then
    case "$SHARD" in [0-9]) ;; *) echo "test32.sh: SHARD is 0 to $((ci_shards - 1)), not '$SHARD'" >&2; return 1 ;; esac
    [ "$SHARD" -lt $ci_shards ] || { echo "test32.sh: SHARD is 0 to $((ci_shards - 1)), not '$SHARD'" >&2; return 1; }
    echo "$SHARD SHARD=$SHARD"
  elif ! git -C "$root" rev-parse -q --verify HEAD >/dev/null 2>&1; then
    echo "0 no commit to pick by"
  elif [ "$(git -C "$root" rev-parse --is-shallow-repository)" = true ]; then
    local name
    name="$(git -C "$root" rev-parse --short=7 HEAD)"
    echo "$((16#$name % ci_shards)) commit $name of a shallow clone"
  else
    local count
    count="$(git -C "$root" rev-list --count HEAD)"
    echo "$((count % ci_shards)) commit $count"
  fi
}

# Writes the set of SET=ci to $ci_list, one ctest entry a line with its program (none for the
# host's own checks) and its part ("fixed" or "shard N"), from the configured tree's tests: the
# fixed set, then the chosen shard of the rest. The shards share the rest out by the times in
# the cost file, longest first, each to the shard with the least so far (an entry the file does
# not know counts a minute), so the same tests and times always give the same shards.
# The set is picked once per run, by its build (main() removes the last run's list): a commit made
# while the run goes on changes nothing of it.
select_set() {
  [ ! -s "$ci_list" ] || return 0
  local picked shard why
  picked="$(pick_shard)" || return 1
  shard="${picked%% *}"
  why="${picked#* }"
  (cd "$tree" && ctest --show-only=json-v1) | python3 -c '
import json, os, re, sys
fixed, shard, shards, costs_file = re.compile(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
costs = {}
if os.path.exists(costs_file):
    for line in open(costs_file):
        if line.startswith("---"):
            break
        parts = line.split()
        if len(parts) == 3:
            costs[parts[0]] = float(parts[2])
entries = []
for test in json.load(sys.stdin)["tests"]:
    properties = {p["name"] for p in test.get("properties", [])}
    if properties & {"FIXTURES_SETUP", "FIXTURES_CLEANUP"}:
        continue  # the bench: ctest adds it to whatever needs it
    programs = [os.path.basename(a)[:-4] for a in test.get("command", []) if a.endswith(".exe")]
    # A script entry names the program it runs in a label.
    for p in test.get("properties", []):
        if p["name"] == "LABELS":
            programs += [l[len("program:"):] for l in p["value"] if l.startswith("program:")]
    entries.append((test["name"], programs[0] if programs else "", "RESOURCE_LOCK" in properties))
rest = sorted((e for e in entries if not fixed.match(e[0])), key=lambda e: (-costs.get(e[0], 60.0), e[0]))
# The display-bound tests run one at a time and the others beside them: each kind is shared out
# on its own.
loads, owner = {}, {}
for name, _, display in rest:
    kind = loads.setdefault(display, [0.0] * shards)
    least = kind.index(min(kind))
    owner[name] = least
    kind[least] += costs.get(name, 60.0)
for name, program, _ in entries:
    if fixed.match(name):
        print(name, program or "-", "fixed")
for name, program, _ in entries:
    if owner.get(name) == shard:
        print(name, program or "-", "shard", shard)
' "$ci_fixed" "$shard" "$ci_shards" "$root/tests/ctest-costs-i686.txt" >"$ci_list"
  echo "== 32-bit set: the $(grep -c ' fixed$' "$ci_list") fixed entries and shard $shard of the rest" \
    "(0 to $((ci_shards - 1)), picked by $why): $(grep -c ' shard ' "$ci_list") entries"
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
    # The set is read from the tree's tests, which a changed build file changes first.
    cmake --build "$tree" --target build.ninja >/dev/null
    select_set
    local programs
    programs="$(awk '$2 != "-" { print $2 }' "$ci_list" | sort -u | tr '\n' ' ')"
    # shellcheck disable=SC2086 # one word a program
    nice -n "${BUILD_NICE:-0}" cmake --build "$tree" -j "$jobs" --target stage bench_keeper host_bridges host_test_bridges $programs
  else
    nice -n "${BUILD_NICE:-0}" cmake --build "$tree" -j "$jobs" -- -k 0
  fi
  cmake --build "$tree" --target stage >/dev/null
}

tests() {
  cd "$tree"
  # As in scripts/test.sh: a new tree starts from the measured times, so the long runs start first.
  local costs=Testing/Temporary/CTestCostData.txt
  if [ ! -f "$costs" ] && [ -f "$root/tests/ctest-costs-i686.txt" ]; then
    mkdir -p Testing/Temporary
    cp "$root/tests/ctest-costs-i686.txt" "$costs"
  fi
  if [ "${SET:-}" = ci ]; then
    select_set
    local names
    names="$(cut -d' ' -f1 "$ci_list" | sed 's/\./\\./g' | paste -sd '|')"
    set -- -R "^($names)\$" "$@"
  fi
  local ran=0
  ctest --output-on-failure -j "$jobs" "$@" || ran=$?
  # Which programs ran, for the log: the entries ctest took, by the same selection.
  echo "== 32-bit programs run: $(ctest -N "$@" | sed -n 's/^ *Test *#[0-9]*: //p' | grep -vxE 'bench\.(start|stop)' | paste -sd ' ')"
  return $ran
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
  rm -f "$ci_list"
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
