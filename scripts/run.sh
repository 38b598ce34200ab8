#!/usr/bin/env bash
# Sets everything up, builds, and opens the LQXGenerator window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/build.sh" >/dev/null
exec "$build_dir/app/LQXGenerator" "$@"
