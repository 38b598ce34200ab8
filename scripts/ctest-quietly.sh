#!/usr/bin/env bash
# Runs one build tree's tests and says in one line how they went; on failure, the failing tests'
# output and where the full log is. Used for the second build trees, so that the main ctest run
# keeps the last word in the test command's output.
#   scripts/ctest-quietly.sh LABEL BUILD_DIR [NOTE]
set -euo pipefail
label=$1
build_dir=$2
note=${3:-}
log="$build_dir/ctest.log"
if ctest --test-dir "$build_dir" --output-on-failure -j2 --timeout 300 >"$log" 2>&1; then
  echo "$label: $(grep -E 'tests passed' "$log" | tail -n 1)${note:+; $note}"
else
  grep -vE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed' "$log" | tail -n 80 >&2
  echo "$label: FAILED (full log: $log)" >&2
  exit 1
fi
