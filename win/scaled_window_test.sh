#!/usr/bin/env bash
# Starts LQXGenerator.exe under Wine on a virtual display at 96 dpi and at 144 dpi (Wine's
# LogPixels) and checks that the window's client area is 398 x 69 pixels scaled to that dpi:
# 398 x 69, then 597 x 104. No window manager runs, so the window has no frame and its geometry
# is its client area. Leaves window-DPI.png for each in the output folder.
# usage: scaled_window_test.sh PROGRAM.exe WINE_RUN OUTPUT_FOLDER
set -euo pipefail
program=$1
wine_run=$2
out=$3

rm -rf "$out"
mkdir -p "$out"
source "$(dirname "$0")/../test_support/virtual_display.sh"
# A prefix of its own, since the dpi setting is the prefix's; it is kept from run to run.
prefix=$out.wineprefix
finish() {
  stop_children
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
}
trap finish EXIT
start_virtual_display
bash "$(dirname "$0")/japanese_fonts.sh" "$wine_run" "$prefix"

# The program's window, once it is visible: sets window to its id.
found_window() {
  window=$(timeout 5 xdotool search --onlyvisible --name '^LQXGenerator$' 2>/dev/null | head -n1)
  [ -n "$window" ]
}
window_gone() { ! found_window; }

# measure DPI: starts the program at that dpi and sets size to its window's "WIDTHxHEIGHT".
measure() {
  local dpi=$1
  "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$dpi" /f >/dev/null 2>&1
  "$wine_run" "$prefix" "$program" >"$out/program.log" 2>&1 &
  children+=($!)
  wait_for 120 "the window at $dpi dpi" found_window
  sleep 0.3  # let it paint; the picture is for people
  import -window "$window" "$out/window-$dpi.png" 2>/dev/null || true
  size=$(timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true  # ends the program; the next dpi starts anew
  wait_for 20 "the window at $dpi dpi to close" window_gone
}

for case in "96 398x69" "144 597x104"; do
  read -r dpi expected <<<"$case"
  measure "$dpi"
  [ "$size" = "$expected" ] || fail "at $dpi dpi the window is $size, not $expected"
  echo "at $dpi dpi: $size"
done
echo "PASS: the window scales with the dpi"
