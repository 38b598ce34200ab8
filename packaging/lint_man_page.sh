#!/usr/bin/env bash
# Formats a manual page with man-db (groff's warnings on) and mandoc's lint, and fails when
# either says anything: groff reports a broken page on standard error but still succeeds.
# usage: lint_man_page.sh PAGE
set -euo pipefail
page=$1
[ -s "$page" ] || { echo "FAIL: no manual page at $page"; exit 1; }

findings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
if command -v mandoc >/dev/null; then
  findings+=$'\n'$(mandoc -T lint "$page" 2>&1 || true)
else
  findings+=$'\n'"mandoc is missing (scripts/setup.sh installs it)"
fi
if [ -n "${findings//[[:space:]]/}" ]; then
  echo "FAIL: $page:"
  echo "$findings"
  exit 1
fi
echo "$page: no warnings from man --warnings or mandoc -T lint"
