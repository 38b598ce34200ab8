#!/usr/bin/env bash
# Configures a build tree from a preset of CMakePresets.json: scripts/configure.sh PRESET [DIR].
# It runs every time, so that a changed preset or option reaches a tree that exists already
# (CMake redoes only what changed). Its output is shown only when it fails, and then whole.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=$1
build_dir=${2:-}
args=(--preset "$preset")
[ -z "$build_dir" ] || args+=(-B "$build_dir")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$root" && cmake "${args[@]}") >"$log" 2>&1 || {
  cat "$log" >&2
  echo "configure: the $preset preset failed" >&2
  exit 1
}
