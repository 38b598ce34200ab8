#!/usr/bin/env bash
# Sets everything up, builds lqxgen and the benchmark, and runs it: folders of 1,000 to 100,000
# PNG entries, each timed against a floor program run on the same folder in the same run. Prints
# the figures and a table of targets, then the preview page's rows (its writer beside the
# generate, its reader, its first paint in headless Chromium) and the import of a 2000x3000
# painting of 60 layers beside psd-tools, and a three-hour song's mouth track beside the floor of
# reading its lines, the renderer's milliseconds a frame beside copying its bytes, and a clip's
# speed against real time and against ffmpeg alone encoding its frames; it never
# fails on a figure.
# Usage: scripts/bench.sh [RUNS] [preview | import | song | render | clip | ROWS]   (default 5; work
#        files go to $TMPDIR/lqx-bench; "preview", "import", "song", "render" or "clip" runs only those
#        rows, any other text only the folders whose label holds it, such as "100k" or "Japanese")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/configure.sh" default "$build_dir"
# Only what the benchmark runs: the window and the tests are not needed to time lqxgen.
source "$root/scripts/quietly.sh"
quietly "$build_dir/bench-build.log" "bench: build" cmake --build "$build_dir" --target lqxgen lqx_bench
"$build_dir/bench/lqx_bench" "$build_dir/cli/lqxgen" "${TMPDIR:-/tmp}/lqx-bench" "${1:-5}" ${2:+"$2"}
