#!/usr/bin/env bash
# Sets everything up, builds, and opens the LQXGenerator window.
# With --cli first, runs the command-line generator instead: scripts/run.sh --cli [lqxgen args]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
if [ "${1:-}" = "--cli" ]; then
  shift
  exec "$build_dir/cli/lqxgen" "$@"
fi
exec "$build_dir/app/LQXGenerator" "$@"
