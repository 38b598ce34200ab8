#!/usr/bin/env bash
# Builds the preview page writer and runs the preview's tests alone: the C++ page writer's unit
# tests, the page's logic under Node's test runner, and the page in headless Chromium (the sample
# character against ImageMagick's composition, the injection test, and lqxgen's page in Japanese
# and in English). The main ctest run of
# scripts/test.sh runs the same tests (label "preview"); the Windows build checks under Wine that
# make_preview_page.exe writes the Linux bytes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/configure.sh" default "$build_dir"
source "$root/scripts/quietly.sh"
quietly "$build_dir/preview-build.log" "preview tests: build" \
  cmake --build "$build_dir" --target make_preview_page preview_tests lqxgen
ctest --test-dir "$build_dir" -L preview --output-on-failure -j2 --timeout 300
