#!/usr/bin/env bash
# Reads the resources back out of built Windows programs with windres and checks that each
# carries the icon (one group of LQXGenerator.ico's pictures), a full version resource of the
# project's version under its own file name (company, description, product, copyright), and an
# application manifest: run as the user, Windows 10 and 11, long paths; the window's also names
# its dpi mode, per monitor.
# usage: resources_test.sh WINDRES VERSION ICO PROGRAM.exe...
set -uo pipefail
windres=$1
version=$2
ico=$3
shift 3

# The number of pictures in the .ico: the little-endian count at bytes 4 and 5.
read -r low high < <(od -An -tu1 -j4 -N2 "$ico")
pictures=$((low + high * 256))
IFS=. read -r major minor patch <<<"$version"

failures=0
check() {  # check PROGRAM WHAT EXPECTED_LINE_PATTERN
  grep -Eq "$3" <<<"$resources" || { echo "FAIL: $1 has no $2"; failures=$((failures + 1)); }
}
for program in "$@"; do
  name=$(basename "$program")
  resources=$("$windres" -i "$program" -O rc 2>&1) || {
    echo "FAIL: windres cannot read $program: $(head -n 1 <<<"$resources")"
    failures=$((failures + 1))
    continue
  }
  check "$name" "icon group" '^1 14 /\* RT_GROUP_ICON \*/'
  icons=$(grep -c ' 3 /\* RT_ICON \*/' <<<"$resources")
  [ "$icons" -eq "$pictures" ] ||
    { echo "FAIL: $name holds $icons icon pictures, $(basename "$ico") has $pictures"; failures=$((failures + 1)); }
  check "$name" "FILEVERSION $major, $minor, $patch, 0" "^ FILEVERSION $major, $minor, $patch, 0$"
  check "$name" "PRODUCTVERSION $major, $minor, $patch, 0" "^ PRODUCTVERSION $major, $minor, $patch, 0$"
  check "$name" "FileVersion $version" "VALUE \"FileVersion\", \"$version\""
  check "$name" "ProductVersion $version" "VALUE \"ProductVersion\", \"$version\""
  check "$name" "OriginalFilename $name" "VALUE \"OriginalFilename\", \"$name\""
  check "$name" "CompanyName" 'VALUE "CompanyName", "LQXGenerator"'
  check "$name" "FileDescription" 'VALUE "FileDescription", "[^"]*lip-sync document generator'
  check "$name" "ProductName LQXGenerator" 'VALUE "ProductName", "LQXGenerator"'
  check "$name" "LegalCopyright" 'VALUE "LegalCopyright", "Copyright \(c\) [0-9]{4} '
  check "$name" "manifest" '^1 24 /\* RT_MANIFEST \*/'
  check "$name" "manifest of version $version.0" "assemblyIdentity .*version=\"\"$version\.0\"\""
  check "$name" "asInvoker in its manifest" 'requestedExecutionLevel level=""asInvoker""'
  check "$name" "Windows 10 and 11 in its manifest" 'supportedOS Id=""\{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a\}""'
  check "$name" "long paths in its manifest" '<longPathAware [^>]*>true</longPathAware>'
  if [ "$name" = LQXGenerator.exe ]; then
    check "$name" "per-monitor dpi in its manifest" '<dpiAwareness [^>]*>PerMonitorV2'
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "$# programs carry the icon ($pictures pictures), version $version and their manifests"
