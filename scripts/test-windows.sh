#!/usr/bin/env bash
# Cross-builds the Windows programs, their tests and LQXGenerator-win64.zip with mingw-w64 into
# build-win/ (or $LQX_WIN_BUILD_DIR) and runs the tests under Wine: the core suites, lqxgen.exe on
# the sample character, and the real window on a virtual display. Prints one summary line, or
# the failures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_WIN_BUILD_DIR:-$root/build-win}

"$root/scripts/setup.sh"
"$root/scripts/configure.sh" windows "$build_dir"
source "$root/scripts/quietly.sh"
quietly "$build_dir/build.log" "windows tests: build" \
  cmake --build "$build_dir" -j2 --target all package_win64

# The Wine server is kept up for the whole run: a program that starts while an idle server shuts
# down can lose its connection ("wine client error ... Connection reset by peer"). First a run
# creates the prefix (slow when cold, so before the tests are listed); then the persistent server
# replaces the one it started; then one more run starts Wine's background services, which live as
# long as the server, away from ctest's output pipes (ctest would wait on them for ever).
prefix=$build_dir/wineprefix
"$root/scripts/wine-run.sh" "$prefix" cmd /c exit >/dev/null 2>&1 || true
WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
WINEPREFIX=$prefix wineserver -p
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true' EXIT
"$root/scripts/wine-run.sh" "$prefix" cmd /c exit >/dev/null 2>&1 || true

"$root/scripts/ctest-quietly.sh" "windows tests" "$build_dir" "$build_dir/LQXGenerator-win64.zip"
