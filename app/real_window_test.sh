#!/usr/bin/env bash
# Drives the built program as a user would, on a virtual X display: types a character folder into
# the edit box, clicks 実行, answers the finished box and checks the document on disk.
# Leaves window.png (the window) and screen.png (the finished box over it) in the output folder.
# usage: real_window_test.sh PROGRAM FIXTURE_TOOL OUTPUT_FOLDER
set -euo pipefail
program=$1
make_fixture=$2
out=$3

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
done

rm -rf "$out"
mkdir -p "$out"
folder=$out/chara
document=$folder.lqx
"$make_fixture" "$folder"

children=()
finish() {
  # Only the processes this script started.
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap finish EXIT

fail() {
  echo "FAIL: $*"
  [ -s "$out/program.log" ] && { echo "--- program output"; cat "$out/program.log"; }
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

# Xvfb chooses a free display itself and reports its number, so parallel runs cannot collide.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
children+=($!)
wait_for 20 "the virtual display" test -s "$out/display"
export DISPLAY=:$(head -n1 "$out/display")
wait_for 10 "the display to answer" quiet timeout 5 xdotool getmouselocation

mkdir -p -m 700 "$out/runtime"
XDG_RUNTIME_DIR=$out/runtime QT_QPA_PLATFORM=xcb "$program" >"$out/program.log" 2>&1 &
program_pid=$!
children+=("$program_pid")

# The visible windows of the program, one id a line.
program_windows() { timeout 5 xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true; }
found_main_window() {
  main_window=$(timeout 5 xdotool search --onlyvisible --name '^LQXGenerator$' 2>/dev/null | head -n1)
  [ -n "$main_window" ]
}
found_box() {
  box=$(program_windows | grep -vx "$main_window" | head -n1)
  [ -n "$box" ]
}
box_gone() { ! program_windows | grep -qvx "$main_window"; }

main_window=
wait_for 30 "the LQXGenerator window" found_main_window
kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start"

# No window manager runs here: give the window the keyboard ourselves.
timeout 10 xdotool windowfocus --sync "$main_window" || fail "cannot focus the window"
timeout 10 xdotool mousemove --sync --window "$main_window" 150 18 click 1
timeout 10 xdotool key --clearmodifiers ctrl+a
timeout 30 xdotool type --clearmodifiers --delay 10 "$folder"
sleep 0.3  # let the last keystroke paint; the picture is for people, the checks below do not need it
import -window "$main_window" "$out/window.png" || fail "cannot take the window screenshot"

timeout 10 xdotool mousemove --sync --window "$main_window" 350 48 click 1  # 実行
box=
wait_for 30 "the finished box" found_box
wait_for 10 "the document $document" test -s "$document"
import -window root "$out/screen.png" || fail "cannot take the screen screenshot"

timeout 10 xdotool windowfocus --sync "$box" || fail "cannot focus the finished box"
timeout 10 xdotool key Return
wait_for 20 "the finished box to close" box_gone
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after the finished box"

grep -q '<Title>chara</Title>' "$document" || fail "the document has not the folder's title: $(head -c 300 "$document")"
echo "PASS: $document written; screenshots in $out"
