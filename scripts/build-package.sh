#!/usr/bin/env bash
# Builds the Debian package of both programs, lqxgen_VERSION_ARCH.deb, in build/ (or
# $LQX_BUILD_DIR) and prints its path. Builds only what the package holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/configure.sh" default "$build_dir"
source "$root/scripts/quietly.sh"
quietly "$build_dir/package.log" "package: build" \
  cmake --build "$build_dir" --target LQXGenerator lqxgen lqx_compressed_docs
rm -f "$build_dir"/lqxgen_*.deb
log=$build_dir/cpack.log
quietly "$log" "package: cpack" cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$build_dir"
packages=("$build_dir"/lqxgen_*.deb)
[ -f "${packages[0]}" ] || { echo "package: cpack wrote no lqxgen_*.deb (log: $log)" >&2; exit 1; }
echo "${packages[0]}"
