#!/usr/bin/env bash
# Runs the preview's logic tests with Node's own test runner:
#   run_node_tests.sh TESTS_DIR DOCUMENT_TEXTS_JS
# DOCUMENT_TEXTS_JS is the build's document_texts.js, which the page loads before its logic; every
# test process loads it first in the same way.
set -euo pipefail
if ! command -v node >/dev/null 2>&1; then
  echo "SKIP: node is not installed (scripts/setup.sh installs it)"
  exit 77
fi
texts=$(realpath -m "$2")
if [ ! -f "$texts" ]; then
  echo "$2 is missing: build lqx_preview first, which writes it" >&2
  exit 1
fi
cd "$1"
export NODE_OPTIONS="${NODE_OPTIONS:-} --require \"$texts\""
exec node --test ./*.test.js
