#!/usr/bin/env bash
# Installs what running needs, builds, and opens the LQXGenerator window:
#   scripts/run.sh [FOLDER]           the window; a FOLDER (or a file in it) fills its folder box
#   scripts/run.sh --cli [ARGUMENTS]  the command-line generator lqxgen instead
# It builds into build-run/ (or $LQX_RUN_BUILD_DIR) without the tests, so that running needs none
# of the test tools (scripts/test.sh installs those and builds everything into build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_RUN_BUILD_DIR:-$root/build-run}

if [ "${1:-}" = "--cli" ]; then
  shift
  target=lqxgen
  program=$build_dir/cli/lqxgen
else
  target=LQXGenerator
  program=$build_dir/app/LQXGenerator
  # Without a display Qt aborts with a page about platform plugins: say what to do instead,
  # before anything is installed or built. A platform chosen in QT_QPA_PLATFORM is left to Qt.
  if [ "$(uname -s)" = Linux ] &&
    [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are not set);" \
      "to generate on the command line instead: scripts/run.sh --cli examples/sample" >&2
    exit 1
  fi
fi

"$root/scripts/setup.sh" --run
# The build's output is shown only when it fails.
[ -f "$build_dir/build.ninja" ] ||
  echo "run.sh: building into $build_dir (the first build takes a few minutes)" >&2
"$root/scripts/configure.sh" run "$build_dir"
source "$root/scripts/quietly.sh"
quietly "$build_dir/build.log" "run.sh: building $target" \
  cmake --build "$build_dir" --target "$target"
exec "$program" "$@"
