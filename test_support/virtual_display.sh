# What the real-window tests share; sourced, not run. Before sourcing, set out to the output
# folder (it must exist). Afterwards: quiet, wait_for, fail, start_virtual_display, and children,
# the processes to end when the script ends (stop_children does it).

children=()
stop_children() {
  # Only the processes this script started.
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}

# fail WHY: says why, keeps a picture of the screen and the program's output, and ends the test.
fail() {
  echo "FAIL: $*"
  [ -n "${DISPLAY:-}" ] && import -window root "$out/failure.png" 2>/dev/null || true
  [ -s "$out/program.log" ] && { echo "--- program output"; cat "$out/program.log"; }
  [ -s "$out/xvfb.log" ] && { echo "--- virtual display output"; cat "$out/xvfb.log"; }
  exit 1
}

quiet() { "$@" >/dev/null 2>&1; }

# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds or the time is up.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out after ${seconds}s waiting for $what"
    sleep 0.1
  done
}

# Starts a virtual X display and points DISPLAY at it once it answers. Xvfb chooses a free
# display itself and reports its number, so parallel runs cannot collide. -noreset: by default an
# X server resets when its last client leaves, and a program that connects right then (after the
# probe below has left) is refused.
start_virtual_display() {
  for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
  done
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$out/display" \
    2>"$out/xvfb.log" &
  children+=($!)
  wait_for 20 "the virtual display" test -s "$out/display"
  export DISPLAY=:$(head -n1 "$out/display")
  wait_for 10 "the display to answer" quiet timeout 5 xdotool getmouselocation
}
