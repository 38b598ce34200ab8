#!/usr/bin/env bash
# Runs lqxgen.exe under Wine on copies of the sample character and checks that it writes the same
# bytes as the Linux build (the committed expected document): once beside a folder named
# "sample", once to standard output for a folder with a Japanese name, which must reach the
# program intact through the wide command line.
# usage: lqxgen_wine_test.sh LQXGEN.exe WINE_RUN WINE_PREFIX SAMPLE_FOLDER EXPECTED_DOCUMENT WORK_FOLDER
set -euo pipefail
program=$1
wine_run=$2
prefix=$3
sample=$4
expected=$5
work=$6

fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
cp -r "$sample" "$work/sample"
cp -r "$sample" "$work/キャラ"
windows_path() { "$wine_run" "$prefix" winepath -w "$1" 2>/dev/null; }

"$wine_run" "$prefix" "$program" "$(windows_path "$work/sample")" ||
  fail "lqxgen.exe exited with status $?"
cmp "$work/sample.lqx" "$expected" || fail "$work/sample.lqx differs from $expected"

sed 's#<Title>sample<#<Title>キャラ<#; s#"sample/#"キャラ/#g' "$expected" >"$work/キャラ.expected"
"$wine_run" "$prefix" "$program" -o - "$(windows_path "$work/キャラ")" >"$work/キャラ.out" ||
  fail "lqxgen.exe -o - exited with status $?"
cmp "$work/キャラ.out" "$work/キャラ.expected" || fail "the document of キャラ differs"
[ ! -e "$work/キャラ.lqx" ] || fail "-o - also wrote キャラ.lqx"
echo "PASS: lqxgen.exe wrote the Linux build's bytes"
