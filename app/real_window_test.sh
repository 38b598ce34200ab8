#!/usr/bin/env bash
# Drives the built program as a user would, on a virtual X display. It is started from the output
# folder with a file of a character folder as its argument (relative, as a shell passes it), so
# 実行 at once writes that folder's document; then a second folder is typed into the edit box and
# 実行 clicked again. Each time the finished box is answered and the document checked on disk.
# Leaves window.png (the window) and screen.png (the finished box over it) in the output folder.
# usage: real_window_test.sh PROGRAM FIXTURE_TOOL OUTPUT_FOLDER
set -euo pipefail
program=$1
make_fixture=$2
out=$3

rm -rf "$out"
mkdir -p "$out"
given=$out/chara
typed=$out/typed
"$make_fixture" "$given"
"$make_fixture" "$typed"

source "$(dirname "$0")/../test_support/virtual_display.sh"
trap stop_children EXIT
start_virtual_display

mkdir -p -m 700 "$out/runtime"
(cd "$out" && XDG_RUNTIME_DIR=$out/runtime QT_QPA_PLATFORM=xcb exec "$program" chara/base.png) \
  >"$out/program.log" 2>&1 &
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

# run_and_check FOLDER: clicks 実行, answers the finished box and checks FOLDER's document.
run_and_check() {
  local document=$1.lqx title
  title=$(basename "$1")
  timeout 10 xdotool mousemove --sync --window "$main_window" 350 48 click 1  # 実行
  box=
  wait_for 30 "the finished box for $1" found_box
  wait_for 10 "the document $document" test -s "$document"
  import -window root "$out/screen.png" || fail "cannot take the screen screenshot"

  timeout 10 xdotool windowfocus --sync "$box" || fail "cannot focus the finished box"
  timeout 10 xdotool key Return
  wait_for 20 "the finished box to close" box_gone
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended after the finished box"
  grep -q "<Title>$title</Title>" "$document" ||
    fail "the document has not the folder's title $title: $(head -c 300 "$document")"
}

main_window=
wait_for 60 "the LQXGenerator window" found_main_window
kill -0 "$program_pid" 2>/dev/null || fail "the program ended at start"

# The argument named a file of the folder: the edit box holds that folder.
run_and_check "$given"

# No window manager runs here: give the window the keyboard ourselves.
timeout 10 xdotool windowfocus --sync "$main_window" || fail "cannot focus the window"
timeout 10 xdotool mousemove --sync --window "$main_window" 150 18 click 1
timeout 10 xdotool key --clearmodifiers ctrl+a
timeout 30 xdotool type --clearmodifiers --delay 10 "$typed"
sleep 0.3  # let the last keystroke paint; the picture is for people, the checks below do not need it
import -window "$main_window" "$out/window.png" || fail "cannot take the window screenshot"
run_and_check "$typed"
echo "PASS: $given.lqx (the argument) and $typed.lqx (typed) written; screenshots in $out"
