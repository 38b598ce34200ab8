#!/usr/bin/env bash
# Runs a validator and fails when it fails or finds anything: desktop-file-validate reports
# warnings and hints but succeeds. Findings are its "error:", "warning:" and "hint:" lines and
# appstreamcli's "E:", "W:" and "I:" lines.
# usage: run_validator.sh VALIDATOR [ARGUMENTS...] FILE
set -uo pipefail
command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (scripts/setup.sh installs it)"; exit 1; }
output=$("$@" 2>&1)
status=$?
echo "$output"
findings=$(echo "$output" | grep -E -e ': (error|warning|hint): ' -e '^[[:space:]]*[EWI]: ' || true)
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "FAIL: $* (exit status $status)"
  exit 1
fi
echo "$1: ${*: -1} is valid"
