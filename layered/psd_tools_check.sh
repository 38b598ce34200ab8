#!/usr/bin/env bash
# Compares the layered reader's layer pixels with psd-tools' on every painting of the corpus:
#   psd_tools_check.sh COMPARE_PROGRAM CORPUS_DIR
# Exits 77 (the test is skipped) when the corpus or psd-tools is missing.
set -euo pipefail
compare=$1
corpus=$2
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -d "$corpus" ]; then
  echo "SKIPPED: needs the shared corpus of paintings at $corpus"
  exit 77
fi
# Debian's psd-tools is installed for the system's Python, which a user's own may hide.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
if ! "$python" -c 'import psd_tools' 2>/dev/null; then
  echo "SKIPPED: psd-tools is not installed (Debian package python3-psd-tools)"
  exit 77
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
find "$corpus" -name '*.psd' -o -name '*.psb' | sort | xargs "$python" "$here/psd_tools_reference.py" "$out"
"$compare" "$out"
