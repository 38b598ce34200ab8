#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the project's own sources: the Linux build's
# files from build/, and the Windows-only files from build-win/ with the cross compiler's C++
# headers. Prints one summary line, or the findings. Expects both trees to be configured
# (scripts/build.sh and scripts/test-windows.sh do that).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_BUILD_DIR:-$root/build}
win_build_dir=${LQX_WIN_BUILD_DIR:-$root/build-win}
log=$build_dir/tidy.log
[ -f "$build_dir/compile_commands.json" ] || { echo "clang-tidy: configure $build_dir first" >&2; exit 1; }

run-clang-tidy -quiet -p "$build_dir" -j 2 \
  "$root/(base|messages|picture|catalog|diagnosis|layered|import|document|generate|song|render|clip|shell|app|cli|examples|bench|test_support|preview|packaging)/" >"$log" 2>&1 || true
windows_sources=()
if [ -f "$win_build_dir/compile_commands.json" ]; then
  headers=$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++ | tail -n 1)
  cd "$root"
  windows_sources=(win/*.cpp base/*windows*.cpp catalog/*windows*.cpp document/*windows*.cpp import/*windows*.cpp clip/*windows*.cpp cli/*windows*.cpp)
  clang-tidy -quiet -p "$win_build_dir" --extra-arg=-isystem"$headers" \
    --extra-arg=-isystem"$headers/x86_64-w64-mingw32" "${windows_sources[@]}" >>"$log" 2>&1 || true
fi

findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E "^$root/.*: (warning|error):" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings" >&2
  echo "clang-tidy: $(echo "$findings" | wc -l) finding(s) (full log: $log)" >&2
  exit 1
fi
echo "clang-tidy: no findings in the Linux sources and ${#windows_sources[@]} Windows-only files"
