#!/usr/bin/env bash
# Runs a validator and fails when it fails or finds anything at all: desktop-file-validate
# reports warnings and hints but succeeds. appstreamcli's closing verdict line is not a finding.
# usage: run_validator.sh VALIDATOR [ARGUMENTS...] FILE
set -uo pipefail
command -v "$1" >/dev/null || { echo "FAIL: $1 is missing (scripts/setup.sh installs it)"; exit 1; }
output=$("$@" 2>&1)
status=$?
echo "$output"
findings=$(echo "$output" | grep -v -e '^[[:space:]]*$' -e '^✔ Validation was successful' || true)
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "FAIL: $* (exit status $status)"
  exit 1
fi
echo "$1: ${*: -1} is valid"
