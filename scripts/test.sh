#!/bin/bash
# The test command: installs what is missing, builds both targets, runs every test under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build/x86_64"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" "$@"
