#!/usr/bin/env bash
# Sets everything up, builds, and runs the lqxgen benchmark: folders of 1,000 to 100,000 PNG
# entries, timed against a floor measured on the same folders. Prints a table; it never fails on
# a figure. Usage: scripts/bench.sh [RUNS]   (work files go to $TMPDIR/lqx-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
"$build_dir/bench/lqx_bench" "$build_dir/cli/lqxgen" "${TMPDIR:-/tmp}/lqx-bench" "${1:-5}"
