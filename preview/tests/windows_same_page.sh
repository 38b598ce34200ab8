#!/usr/bin/env bash
# Runs make_preview_page.exe under Wine on a copy of the sample character and checks that it
# writes the same bytes as the Linux build's make_preview_page, with and without embedded
# pictures.
#   windows_same_page.sh MAKE_PREVIEW_PAGE.exe WINE_RUN WINE_PREFIX LINUX_MAKE_PREVIEW_PAGE EXAMPLES_DIR WORK_DIR
set -euo pipefail
program=$1
wine_run=$2
prefix=$3
linux_program=$4
examples=$5
work=$6

if [ ! -x "$linux_program" ]; then
  echo "SKIP: no Linux build of make_preview_page at $linux_program to compare with"
  exit 77
fi
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cp -r "$examples/sample" "$work/sample"
cp "$examples/sample.lqx.expected" "$work/sample.lqx"
windows_path() { "$wine_run" "$prefix" winepath -w "$1" 2>/dev/null; }

for embed in "" --embed; do
  name=page${embed:+-embedded}
  "$linux_program" "$work/sample.lqx" "$work/$name.linux.html" $embed
  "$wine_run" "$prefix" "$program" "$(windows_path "$work/sample.lqx")" \
    "$(windows_path "$work/$name.windows.html")" $embed || fail "make_preview_page.exe $embed exited with status $?"
  cmp "$work/$name.linux.html" "$work/$name.windows.html" || fail "the Windows page $name differs"
done
echo "PASS: make_preview_page.exe wrote the Linux build's pages"
