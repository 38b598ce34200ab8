# shellcheck shell=bash
# Runs a step with its output kept in a log that is shown only when the step fails; sourced, not
# run. The scripts build this way so that a passing run prints one line a step, not a build.
#   quietly LOG WHAT COMMAND...
# On failure it prints the log's last 40 lines and "WHAT failed (full log: LOG)" on standard error
# and ends the script with status 1.
quietly() {
  local log=$1 what=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  "$@" >"$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "$what failed (full log: $log)" >&2
    exit 1
  }
}
