#!/usr/bin/env bash
# Gives a Wine prefix Japanese faces, once: "ＭＳ Ｐゴシック" and, for a program run in a Japanese
# locale, the boxes' "MS UI Gothic" stand for IPA P Gothic, and the system font of the boxes
# borrows its glyphs, as Japanese Windows does with its own fonts.
# usage: japanese_fonts.sh WINE_RUN PREFIX
set -euo pipefail
wine_run=$1
prefix=$2
[ -f "$prefix.fonts" ] && exit 0
command -v iconv >/dev/null || { echo "FAIL: iconv is missing"; exit 1; }

"$wine_run" "$prefix" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
  /v Tahoma /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null 2>&1
reg_file=$(mktemp --suffix=.reg)
trap 'rm -f "$reg_file"' EXIT
{ printf '\xff\xfe'
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"ＭＳ Ｐゴシック"="IPAPGothic"\r\n"MS UI Gothic"="IPAPGothic"\r\n' |
    iconv -f UTF-8 -t UTF-16LE; } >"$reg_file"
"$wine_run" "$prefix" regedit /s "$("$wine_run" "$prefix" winepath -w "$reg_file" 2>/dev/null)"
touch "$prefix.fonts"
