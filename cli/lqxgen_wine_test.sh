#!/usr/bin/env bash
# Runs lqxgen.exe under Wine on copies of the sample character and checks that it writes the same
# bytes as the Linux build (the committed expected document): once beside a folder named
# "sample", once to standard output for a folder with a Japanese name, which must reach the
# program intact through the wide command line.
# With the Linux build's make_preview_page, it also checks that the preview page lqxgen.exe
# writes is the Linux build's page, byte for byte.
# Then it checks the sample with a Japanese and with an English user-interface language: the
# report speaks Japanese and English, and with the Linux build's lqxgen it is that program's report
# in the same locale, byte for byte.
# usage: lqxgen_wine_test.sh LQXGEN.exe WINE_RUN WINE_PREFIX SAMPLE_FOLDER EXPECTED_DOCUMENT WORK_FOLDER
#        [LINUX_MAKE_PREVIEW_PAGE [LINUX_LQXGEN]]
set -euo pipefail
program=$1
wine_run=$2
prefix=$3
sample=$4
expected=$5
work=$6
linux_make_page=${7:-}
linux_lqxgen=${8:-}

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
if [ -x "$linux_make_page" ]; then
  "$wine_run" "$prefix" "$program" --preview -f "$(windows_path "$work/sample")" ||
    fail "lqxgen.exe --preview exited with status $?"
  "$linux_make_page" "$expected" "$work/linux.preview.html"
  cmp "$work/sample.preview.html" "$work/linux.preview.html" ||
    fail "the preview page of lqxgen.exe differs from the Linux build's"
fi

# Wine reports the language of the locale it runs in as the user-interface language.
declare -A heading=(
  [ja_JP.UTF-8]='sample (PNG 画像 [0-9]* 枚、読み取った順)'
  [en_US.UTF-8]='sample ([0-9]* PNG images, in scan order)'
)
for locale in ja_JP.UTF-8 en_US.UTF-8; do
  report=$work/check.$locale.txt
  (cd "$work" && LQX_WINE_LOCALE=$locale "$wine_run" "$prefix" "$program" --check sample) \
    >"$report" || fail "lqxgen.exe --check sample exited with status $? in $locale"
  head -n 1 "$report" | grep -qx "${heading[$locale]}" ||
    fail "the report in $locale begins: $(head -n 1 "$report")"
  if [ -x "$linux_lqxgen" ]; then
    (cd "$work" && LC_ALL=$locale LANGUAGE='' "$linux_lqxgen" --check sample) >"$work/linux.$locale.txt"
    cmp "$report" "$work/linux.$locale.txt" ||
      fail "the report of lqxgen.exe in $locale differs from the Linux build's"
  fi
done

# Network paths. Wine's dosdevices/unc/SERVER/SHARE stands in for the share \\lqxserver\share,
# here the work folder: the report of a folder there is the Linux build's for the same folder
# (its first line names the folder as given), and the document is the one written beside it.
mkdir -p "$prefix/dosdevices/unc/lqxserver"
ln -sfn "$work" "$prefix/dosdevices/unc/lqxserver/share"
share='\\lqxserver\share'
report=$work/check.unc.txt
status=0
LQX_WINE_LOCALE=ja_JP.UTF-8 "$wine_run" "$prefix" "$program" --check "$share\\キャラ" >"$report" ||
  status=$?
[ "$status" -le 1 ] || fail "lqxgen.exe --check $share\\キャラ exited with status $status"
heading=$(head -n 1 "$report")
[ "${heading%% (*}" = "$share\\キャラ" ] || fail "the report of $share\\キャラ begins: $heading"
if [ -x "$linux_lqxgen" ]; then
  (cd "$work" && LC_ALL=ja_JP.UTF-8 LANGUAGE='' "$linux_lqxgen" --check キャラ) >"$work/linux.unc.txt" ||
    true
  [ "$(head -n 1 "$work/linux.unc.txt")" = "キャラ (${heading#* (}" ] ||
    fail "the report's first line differs from the Linux build's: $heading"
  cmp <(tail -n +2 "$report") <(tail -n +2 "$work/linux.unc.txt") ||
    fail "the report of lqxgen.exe on $share\\キャラ differs from the Linux build's on キャラ"
fi
for path in "$share\\sample" "$share\\sample\\" '\\?\UNC\lqxserver\share\sample' \
            "\\\\?\\$(windows_path "$work/sample")"; do
  rm -f "$work/sample.lqx"
  "$wine_run" "$prefix" "$program" "$path" || fail "lqxgen.exe $path exited with status $?"
  cmp "$work/sample.lqx" "$expected" || fail "the document of $path differs from $expected"
done
echo "PASS: lqxgen.exe wrote the Linux build's bytes, spoke the user's language and took network paths"
