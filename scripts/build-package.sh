#!/usr/bin/env bash
# Builds the Debian package of both programs, lqxgen_VERSION_ARCH.deb, in build/ (or
# $LQX_BUILD_DIR) and prints its path. Builds only what the package holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/configure.sh" default "$build_dir"
log=$build_dir/package.log
cmake --build "$build_dir" --target LQXGenerator lqxgen lqxgen_man_page >"$log" 2>&1 || {
  tail -n 40 "$log" >&2
  echo "package: build failed (full log: $log)" >&2
  exit 1
}
rm -f "$build_dir"/lqxgen_*.deb
(cd "$build_dir" && cpack -G DEB) >>"$log" 2>&1 || {
  tail -n 40 "$log" >&2
  echo "package: cpack failed (full log: $log)" >&2
  exit 1
}
packages=("$build_dir"/lqxgen_*.deb)
[ -f "${packages[0]}" ] || { echo "package: cpack wrote no lqxgen_*.deb (log: $log)" >&2; exit 1; }
echo "${packages[0]}"
