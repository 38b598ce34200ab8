#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, quietly and without a display:
#   [LQX_WINE_LOCALE=ja_JP.UTF-8] scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is created on first use without the Mono and Gecko installers (no prompts, no
# downloads). CMake uses this script to run the cross-built tests (see cmake/mingw-w64-x86_64.cmake).
set -euo pipefail
prefix=$1
shift
mkdir -p "$prefix"
export WINEPREFIX
WINEPREFIX=$(cd "$prefix" && pwd)
# Arguments and file names cross from Unix to Wine as UTF-8 whatever the caller's locale.
export LANG=C.UTF-8
unset LC_ALL
# LQX_WINE_LOCALE=ja_JP.UTF-8 (a UTF-8 locale) runs the program in that locale instead: Wine takes
# its language as the user's and the user-interface language (GetUserDefaultUILanguage). A locale
# the system lacks is compiled once beside the prefix, since Wine in a locale it cannot load would
# read arguments and file names as ASCII.
if [ -n "${LQX_WINE_LOCALE:-}" ]; then
  if [ "$(LC_ALL=$LQX_WINE_LOCALE locale charmap 2>/dev/null)" != UTF-8 ]; then
    locales=$WINEPREFIX.locales
    mkdir -p "$locales"
    (
      flock 9
      if [ ! -d "$locales/$LQX_WINE_LOCALE" ]; then
        rm -rf "$locales/new"
        localedef --quiet -i "${LQX_WINE_LOCALE%%.*}" -f UTF-8 "$locales/new"
        mv "$locales/new" "$locales/$LQX_WINE_LOCALE"
      fi
    ) 9>"$locales.lock"
    export LOCPATH=$locales
  fi
fi
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Two programs starting at once on a fresh prefix must not both create it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot --init >/dev/null 2>&1
      wineserver --wait
    fi
  ) 9>"$WINEPREFIX.lock"
fi
# The locale is set for Wine alone: this shell would try to load it itself, and warn.
locale_setting=()
[ -z "${LQX_WINE_LOCALE:-}" ] || locale_setting=(LC_ALL="$LQX_WINE_LOCALE")
exec env "${locale_setting[@]}" wine "$@"
