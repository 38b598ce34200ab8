#!/usr/bin/env bash
# Configures and builds everything, the tests too, into build/ (or $LQX_BUILD_DIR), showing the
# build's output. Used by test.sh; run.sh builds its own tree, build-run/, without the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/configure.sh" default "$build_dir"
cmake --build "$build_dir"
