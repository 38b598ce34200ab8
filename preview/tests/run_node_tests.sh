#!/usr/bin/env bash
# Runs the preview's logic tests with Node's own test runner: run_node_tests.sh TESTS_DIR
set -euo pipefail
if ! command -v node >/dev/null 2>&1; then
  echo "SKIP: node is not installed (scripts/setup.sh installs it)"
  exit 77
fi
cd "$1"
exec node --test ./*.test.js
