#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ (or $LQX_ASAN_BUILD_DIR), without the window, and runs it. Any memory error or
# undefined behaviour fails the test it happens in. Prints one summary line, or the failures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_ASAN_BUILD_DIR:-$root/build-asan}

"$root/scripts/setup.sh"
"$root/scripts/configure.sh" sanitizers "$build_dir"
source "$root/scripts/quietly.sh"
quietly "$build_dir/build.log" "sanitized tests: build" cmake --build "$build_dir" -j2

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$root/scripts/ctest-quietly.sh" "sanitized tests" "$build_dir"
