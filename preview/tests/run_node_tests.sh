#!/usr/bin/env bash
# Runs the preview's logic tests with Node's own test runner:
#   run_node_tests.sh TESTS_DIR GENERATED_JS...
# GENERATED_JS are the build's scripts (document_texts.js, kana_phonemes.js), which the page loads
# before its logic; every test process loads them first in the same way.
set -euo pipefail
if ! command -v node >/dev/null 2>&1; then
  echo "SKIP: node is not installed (scripts/setup.sh installs it)"
  exit 77
fi
tests=$1
shift
for script in "$@"; do
  path=$(realpath -m "$script")
  if [ ! -f "$path" ]; then
    echo "$script is missing: build lqx_preview first, which writes it" >&2
    exit 1
  fi
  NODE_OPTIONS="${NODE_OPTIONS:-} --require \"$path\""
done
export NODE_OPTIONS
cd "$tests"
exec node --test ./*.test.js
