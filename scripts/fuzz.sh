#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ (or $LQX_FUZZ_BUILD_DIR) and runs each
# for SECONDS (default 60), starting from the committed seeds in fuzz/corpus/. Prints the
# executions of every target and each finding; exits non-zero when a target found something.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${LQX_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))

"$root/scripts/setup.sh"
"$root/scripts/configure.sh" fuzz "$build_dir"
source "$root/scripts/quietly.sh"
quietly "$build_dir/build.log" "fuzz: build" cmake --build "$build_dir" -j2 --target lqx_fuzzers

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for program in "$build_dir"/fuzz/fuzz_*; do
    [ -x "$program" ] && targets+=("$(basename "$program")")
  done
fi

findings=0
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"   # grows from run to run; the seeds stay as committed
  findings_dir="$build_dir/findings"
  log="$build_dir/logs/$target.log"
  mkdir -p "$corpus" "$findings_dir" "$(dirname "$log")"
  seeds=()
  [ -d "$root/fuzz/corpus/$target" ] && seeds=("$root/fuzz/corpus/$target")
  options=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings_dir/$target-")
  [ -f "$root/fuzz/$target.dict" ] && options+=(-dict="$root/fuzz/$target.dict")
  # A writer document of 160 steps takes about a KiB; longer inputs would only be cut short.
  [ "$target" = fuzz_xml_writer ] && options+=(-max_len=1024)
  # A folder of two KiB of input holds dozens of entries, more than any rule looks at together;
  # longer inputs only make each run slower.
  [ "$target" = fuzz_scan_write ] && options+=(-max_len=2048)
  status=0
  "$build_dir/fuzz/$target" "${options[@]}" "$corpus" "${seeds[@]}" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    echo "fuzz: $target: ${runs:-?} executions in ${seconds} s, no findings"
  else
    findings=$((findings + 1))
    artifact=$(sed -n 's/.*Test unit written to //p' "$log" | tail -n 1)
    echo "fuzz: $target: FINDING after ${runs:-?} executions (exit $status)" >&2
    grep -E 'property broken|ERROR: (AddressSanitizer|libFuzzer)|runtime error|SUMMARY' "$log" \
      | head -n 8 | sed 's/^/  /' >&2 || true
    echo "  input: ${artifact:-none}; log: $log" >&2
    echo "  replay: $build_dir/fuzz/$target ${artifact:-INPUT}" >&2
  fi
done
[ "$findings" -eq 0 ] || { echo "fuzz: $findings target(s) with findings" >&2; exit 1; }
