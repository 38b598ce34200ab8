#!/usr/bin/env bash
# Runs lqxgen.exe under Wine on the sample character as a layered painting (one layer per picture,
# as write_test_painting draws it) and checks that the import writes the Linux build's bytes: the
# committed expected document, and with the Linux build's lqxgen the same parts folder (every
# picture and the import's list) byte for byte; without it, the same pixels as the sample's
# pictures (ImageMagick). A painting with a Japanese name imports into a folder of that name.
# usage: lqxgen_import_wine_test.sh LQXGEN.exe WINE_RUN WINE_PREFIX WRITE_TEST_PAINTING.exe
#        SAMPLE_FOLDER EXPECTED_DOCUMENT WORK_FOLDER [LINUX_LQXGEN]
set -euo pipefail
program=$1
wine_run=$2
prefix=$3
write_painting=$4
sample=$5
expected=$6
work=$7
linux_lqxgen=${8:-}

fail() { echo "FAIL: $*"; exit 1; }
windows_path() { "$wine_run" "$prefix" winepath -w "$1" 2>/dev/null; }

rm -rf "$work"
mkdir -p "$work/windows" "$work/linux"
"$wine_run" "$prefix" "$write_painting" sample "$(windows_path "$sample")" \
  "$(windows_path "$work/windows/sample.psd")" || fail "write_test_painting.exe exited with status $?"
cp "$work/windows/sample.psd" "$work/windows/キャラ.psd"

"$wine_run" "$prefix" "$program" "$(windows_path "$work/windows/sample.psd")" ||
  fail "lqxgen.exe exited with status $?"
cmp "$work/windows/sample.lqx" "$expected" || fail "the imported sample's document differs from $expected"

if [ -x "$linux_lqxgen" ]; then
  cp "$work/windows/sample.psd" "$work/linux/sample.psd"
  "$linux_lqxgen" "$work/linux/sample.psd" || fail "the Linux lqxgen exited with status $?"
  diff -r "$work/linux/sample" "$work/windows/sample" >"$work/differences" ||
    fail "the parts folder of lqxgen.exe differs from the Linux build's: $(head -c 500 "$work/differences")"
  compared="the Linux build's parts folder"
else
  for picture in "$sample"/*.png; do
    name=$(basename "$picture")
    [ -f "$work/windows/sample/$name" ] || fail "the import wrote no $name"
    differing=$(compare -metric AE "$picture" "$work/windows/sample/$name" null: 2>&1) || true
    [ "$differing" = 0 ] || fail "$name differs from the sample's picture in $differing pixels"
  done
  compared="the sample's pixels"
fi

sed 's#<Title>sample<#<Title>キャラ<#; s#"sample/#"キャラ/#g' "$expected" >"$work/キャラ.expected"
"$wine_run" "$prefix" "$program" -o - "$(windows_path "$work/windows/キャラ.psd")" \
  >"$work/キャラ.out" || fail "lqxgen.exe -o - キャラ.psd exited with status $?"
cmp "$work/キャラ.out" "$work/キャラ.expected" || fail "the document of キャラ.psd differs"
[ -f "$work/windows/キャラ/base.png" ] || fail "キャラ.psd was not imported into キャラ"
echo "PASS: lqxgen.exe imported the sample painting: the expected document and $compared"
