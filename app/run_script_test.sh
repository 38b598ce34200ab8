#!/usr/bin/env bash
# Checks scripts/run.sh where a user meets it first:
# - without a display it says so in one line that names the command-line way, fails, and installs
#   and builds nothing first;
# - what it builds (the two programs, tests off) configures when no test library is there.
# usage: run_script_test.sh PROJECT_FOLDER OUTPUT_FOLDER
set -euo pipefail
root=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
fail() {
  echo "FAIL: $*"
  exit 1
}

# No display: the window cannot open.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LQX_RUN_BUILD_DIR="$out/build-run" \
  "$root/scripts/run.sh" >"$out/stdout" 2>"$out/stderr" || status=$?
[ "$status" -ne 0 ] || fail "run.sh without a display exited with 0"
[ ! -s "$out/stdout" ] || fail "it wrote to standard output: $(cat "$out/stdout")"
[ "$(wc -l <"$out/stderr")" -eq 1 ] || fail "not one line: $(cat "$out/stderr")"
grep -q 'no display' "$out/stderr" || fail "it does not say why: $(cat "$out/stderr")"
grep -qF 'scripts/run.sh --cli examples/sample' "$out/stderr" ||
  fail "it does not name the command line: $(cat "$out/stderr")"
[ ! -e "$out/build-run" ] || fail "it configured or built before saying so"
echo "without a display: $(cat "$out/stderr")"

# The run's build with GoogleTest and Qt's test module hidden, as on a machine that has only what
# scripts/setup.sh --run installs.
hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON)
cmake -S "$root" -B "$out/without-tests" -G Ninja -DLQX_BUILD_TESTS=OFF "${hidden[@]}" \
  >"$out/configure.log" 2>&1 || {
  cat "$out/configure.log"
  fail "configuring without tests needs a test library"
}
ninja -C "$out/without-tests" -n LQXGenerator lqxgen >"$out/plan.log" 2>&1 || {
  cat "$out/plan.log"
  fail "the two programs are not buildable without tests"
}
! grep -qi gtest "$out/plan.log" || fail "building the programs compiles GoogleTest"
# The same hiding does bite when the tests are on, so the check above proves something.
! cmake -S "$root" -B "$out/with-tests" -G Ninja "${hidden[@]}" >"$out/configure-tests.log" 2>&1 ||
  fail "configuring with tests succeeded although GoogleTest was hidden"
echo "PASS: run.sh explains a missing display; the programs configure without test libraries"
