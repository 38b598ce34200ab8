#!/usr/bin/env bash
# Configures and builds the project into build/ (or $LQX_BUILD_DIR). Used by run.sh and test.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/configure.sh" default "$build_dir"
cmake --build "$build_dir"
