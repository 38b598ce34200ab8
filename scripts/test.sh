#!/usr/bin/env bash
# Sets everything up, builds, and runs all the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/build.sh"
# The sanitizer build, a short fuzz run, the Windows build under Wine, clang-tidy and the Debian
# package's installation go first, so that ctest's summary closes the output; their failure
# still fails the script.
others=0
"$root/scripts/test-sanitized.sh" || others=1
"$root/scripts/fuzz.sh" "${LQX_FUZZ_SECONDS:-30}" || others=1
"$root/scripts/test-windows.sh" || others=1
"$root/scripts/tidy.sh" || others=1
"$root/scripts/test-package.sh" || others=1
# A test that hangs fails after five minutes instead of holding up the run.
ctest --test-dir "$build_dir" --output-on-failure -j2 --timeout 300
exit "$others"
