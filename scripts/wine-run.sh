#!/usr/bin/env bash
# Runs a Windows program under Wine in a private prefix, quietly and without a display:
#   scripts/wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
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
exec wine "$@"
