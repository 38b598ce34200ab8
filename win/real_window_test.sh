#!/usr/bin/env bash
# Drives LQXGenerator.exe under Wine as a user would, on a virtual X display:
# - started without argument: the not-found box for the starting folder, its second line saying
#   why; then a file of one copy
#   of the sample character and a second folder dropped on the window as Explorer drops them,
#   実行 clicked and the document compared byte for byte with the expected one; then a second copy
#   typed into the edit box, Enter there (as 実行), compared; the overwrite question answered with Escape (nothing
#   written) and with Enter (written again); then a path typed in double quotes as Explorer's
#   "Copy as path" gives it, a network path typed and a file on a network path dropped, each
#   written; then Alt+F4;
# - started with the first copy's folder as its argument (as when a folder is dropped on the
#   program file): 実行 asks to overwrite that folder's document, Enter writes it again;
# - started with a copy that lacks a mouth picture: 実行 writes the document without it, and the
#   finished box keeps its text, says below it that there is a warning and holds the warning as
#   collapsed details; a click on the expand control shows it,
#   a click on OK closes the box.
# - started with a layered painting of the sample (one layer per picture) as its argument: 実行
#   imports it into its parts folder beside it and writes that folder's document, as expected;
#   a second 実行 asks the overwrite question once, naming the parts folder, and Enter (yes)
#   imports and writes again.
# Without warnings the finished box is the system message box, with them a task dialog.
# Screenshots (start.png, window.png, finished.png, question.png, details.png) go to the output
# folder.
# usage: real_window_test.sh PROGRAM.exe WINE_RUN SAMPLE_FOLDER EXPECTED_DOCUMENT OUTPUT_FOLDER
#        DROP_TOOL.exe BOX_TOOL.exe PAINTING_TOOL.exe
set -euo pipefail
program=$1
wine_run=$2
sample=$3
expected=$4
out=$5
drop_tool=$6
box_tool=$7
painting_tool=$8
# A prefix of its own: the console tests share the other one, and nothing here may disturb them.
prefix=$out.wineprefix

rm -rf "$out"
mkdir -p "$out/typed" "$out/warned"
dropped=$out/sample
typed=$out/typed/sample
warned=$out/warned/sample
cp -r "$sample" "$dropped"
cp -r "$sample" "$typed"
cp -r "$sample" "$warned"
quoted=$out/quoted/sample
unc=$out/unc/sample
unc_dropped=$out/unc-dropped/sample
for copy in "$quoted" "$unc" "$unc_dropped"; do
  mkdir -p "$(dirname "$copy")"
  cp -r "$sample" "$copy"
done
rm "$warned/mouth_o.png"
finished_text='＼(^o^)／オワタ'
warning='missing mouth shapes: o, xo'  # the warned copy's one warning

source "$(dirname "$0")/../test_support/virtual_display.sh"
finish() {
  stop_children
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true  # the private prefix's Wine server
}
trap finish EXIT
start_virtual_display

bash "$(dirname "$0")/japanese_fonts.sh" "$wine_run" "$prefix"
mkdir -p "$prefix/dosdevices/unc/lqxserver"
ln -sfn "$out" "$prefix/dosdevices/unc/lqxserver/share"
windows_path() { "$wine_run" "$prefix" winepath -w "$1" 2>/dev/null; }
windows_dropped=$(windows_path "$dropped")
windows_typed=$(windows_path "$typed")
windows_warned=$(windows_path "$warned")

# The visible windows of the program, one id a line.
program_windows() {
  timeout 5 xdotool search --onlyvisible --classname '^lqxgenerator\.exe$' 2>/dev/null || true
}
found_main_window() {
  main_window=$(timeout 5 xdotool search --onlyvisible --name '^LQXGenerator$' 2>/dev/null | head -n1)
  [ -n "$main_window" ]
}
found_box() {
  box=$(program_windows | grep -vx "$main_window" | head -n1)
  [ -n "$box" ]
}
found_question() {
  box=$(timeout 5 xdotool search --onlyvisible --name '^確認$' 2>/dev/null | head -n1)
  [ -n "$box" ]
}
box_gone() { ! program_windows | grep -qvx "$main_window"; }
# The box just answered is gone; another (the finished box after a yes) may already be up.
this_box_gone() { ! program_windows | grep -qx "$box"; }
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
# same_as_expected FOLDER: FOLDER's document has the expected bytes.
same_as_expected() { cmp -s "$1.lqx" "$expected"; }

# describe_box: box_lines gets the shown box's caption line and one line per control (see
# box_controls.cpp): CLASS, ID, STYLE, shown|hidden, CENTRE_X,CENTRE_Y, TEXT, tab-separated.
describe_box() {
  box_lines=$("$wine_run" "$prefix" "$box_tool" 2>>"$out/program.log") || fail "cannot describe the box"
}
# controls FILTER: the controls (CLASS ID STYLE SHOWN CENTRE TEXT, tab-separated) that the awk
# condition FILTER selects.
controls() { awk -F'\t' "NR > 1 && ($1)" <<<"$box_lines"; }
box_caption() { awk -F'\t' 'NR == 1 { print $2 }' <<<"$box_lines"; }
box_owner() { awk -F'\t' 'NR == 1 { print $3 }' <<<"$box_lines"; }
# click_control FILTER: a mouse click on the centre of the first control FILTER selects.
click_control() {
  local centre
  centre=$(controls "$1" | head -n1 | cut -f5)
  [ -n "$centre" ] || fail "no control $1 to click"
  timeout 10 xdotool mousemove "${centre%,*}" "${centre#*,}" click 1
}
details_shown() {
  describe_box
  [ -n "$(controls '$1 == "Static" && $4 == "shown" && $6 == "'"$warning"'"')" ]
}

# press KEY WINDOW: the key as the user types it, to the window that has the keyboard.
press() {
  timeout 10 xdotool windowfocus --sync "$2" || fail "cannot focus window $2"
  timeout 10 xdotool key --clearmodifiers "$1"
}
click_execute() { timeout 10 xdotool mousemove --window "$main_window" 350 48 click 1; }
# close_box WHAT: Enter on the box shown now (OK, or the default button), then wait until it is gone.
close_box() {
  press Return "$box"
  wait_for 20 "the $1 to close" this_box_gone
}

# start_program [ARGUMENT]: starts the program and waits for its window.
start_program() {
  "$wine_run" "$prefix" "$program" "$@" >>"$out/program.log" 2>&1 &
  program_pid=$!
  children+=("$program_pid")
  main_window=
  box=
  wait_for 120 "the LQXGenerator window" found_main_window  # a first start creates the prefix
  if program_ended; then fail "the program ended at start"; fi
}
# run_to_finish FOLDER [enter]: clicks 実行 (or presses Enter in the edit box) and closes the
# finished box; FOLDER's document is as expected.
run_to_finish() {
  if [ "${2:-}" = enter ]; then press Return "$main_window"; else click_execute; fi
  wait_for 30 "the finished box" found_box
  wait_for 10 "the document $1.lqx" test -s "$1.lqx"
  import -window root "$out/finished.png" || fail "cannot take a screenshot"
  # No warnings: the system message box (its text control has the id 0xFFFF), no details.
  describe_box
  [ -z "$(box_caption)" ] || fail "the finished box has the caption $(box_caption)"
  [ -n "$(controls '$2 == 65535 && $6 == "'"$finished_text"'"')" ] ||
    fail "the finished box without warnings is not the message box of the text $finished_text:
$box_lines"
  close_box "finished box"
  same_as_expected "$1" || fail "the document of $1 differs from $expected"
}
close_program() {
  press alt+F4 "$main_window"
  wait_for 30 "the program to end after Alt+F4" program_ended
}

start_program
import -window "$main_window" "$out/start.png" || fail "cannot take a screenshot"

# The starting text is the program's own folder, which holds no PNG file.
click_execute
wait_for 30 "the not-found box" found_box
describe_box
[ -n "$(controls '$2 == 65535 && index($6, "リップシンクイメージが見付かりません\\n") == 1')" ] ||
  fail "the not-found box does not say why below its text:
$box_lines"
close_box "not-found box"

# A file of the folder dropped, with another item after it: the first item's folder is taken.
"$wine_run" "$prefix" "$drop_tool" "$windows_dropped\\base.png" "$windows_typed" \
  >>"$out/program.log" 2>&1 || fail "the drop failed"
run_to_finish "$dropped"

# No window manager runs here: give the window the keyboard ourselves.
timeout 10 xdotool windowfocus --sync "$main_window" || fail "cannot focus the window"
timeout 10 xdotool mousemove --window "$main_window" 150 18 click 1
timeout 10 xdotool key --clearmodifiers ctrl+a
timeout 30 xdotool type --clearmodifiers --delay 10 "$windows_typed"
sleep 0.3  # let the last keystroke paint; the picture is for people, the checks do not need it
import -window "$main_window" "$out/window.png" || fail "cannot take a screenshot"
run_to_finish "$typed" enter

# The overwrite question: Escape answers no, and nothing is scanned, written or shown.
printf 'old' >"$typed.lqx"
click_execute
wait_for 30 "the overwrite question" found_question
import -window root "$out/question.png" || fail "cannot take a screenshot"
press Escape "$box"
wait_for 20 "the question to close" box_gone
deadline=$((SECONDS + 2))
while [ "$SECONDS" -lt "$deadline" ]; do
  found_box && fail "a box followed the answer no"
  sleep 0.1
done
[ "$(cat "$typed.lqx")" = old ] || fail "the document changed although the answer was no"

# Enter takes the default answer, yes: the document is written anew.
click_execute
wait_for 30 "the overwrite question" found_question
close_box "overwrite question"
run_to_finish "$typed"

# A path pasted from Explorer's "Copy as path", in its double quotes; a network path typed and one
# dropped (Wine's dosdevices/unc/lqxserver/share stands in for the share, the output folder).
type_path() {
  timeout 10 xdotool windowfocus --sync "$main_window" || fail "cannot focus the window"
  timeout 10 xdotool mousemove --window "$main_window" 150 18 click 1
  timeout 10 xdotool key --clearmodifiers ctrl+a
  timeout 30 xdotool type --clearmodifiers --delay 10 "$1"
}
type_path "\"$(windows_path "$quoted")\""
run_to_finish "$quoted" enter
type_path '\\lqxserver\share\unc\sample'
run_to_finish "$unc" enter
"$wine_run" "$prefix" "$drop_tool" '\\lqxserver\share\unc-dropped\sample\base.png' \
  >>"$out/program.log" 2>&1 || fail "the drop of a network path failed"
run_to_finish "$unc_dropped"
close_program

# The folder as the first argument, with a final separator as a shell may complete it.
printf 'old' >"$dropped.lqx"
start_program "$windows_dropped\\"
click_execute
wait_for 30 "the overwrite question for the folder given as argument" found_question
close_box "overwrite question"
run_to_finish "$dropped"
close_program

# A folder with a warning: the finished box keeps its text and empty caption, a line below it
# counts the warnings, the warning waits
# collapsed behind the expand control, and the document is written all the same.
start_program "$windows_warned"
click_execute
wait_for 30 "the finished box with details" found_box
wait_for 10 "the document $warned.lqx" test -s "$warned.lqx"
describe_box
[ -z "$(box_caption)" ] || fail "the finished box has the caption $(box_caption)"
[ "$(box_owner)" = disabled ] || fail "the finished box is not modal over the window"
[ -n "$(controls '$1 == "Static" && $4 == "shown" && index($6, "'"$finished_text"'\\n") == 1 &&
                  $6 ~ /[^0-9]1[^0-9]/')" ] ||
  fail "the finished box does not show $finished_text and the count of warnings below it:
$box_lines"
[ -n "$(controls '$1 == "Static" && $4 == "hidden" && $6 == "'"$warning"'"')" ] ||
  fail "the finished box does not hold the collapsed details \"$warning\":
$box_lines"
# The OK button (id 1) and the expand control (id 0), no icon.
[ "$(controls '$1 == "Button"' | cut -f2 | sort | tr '\n' ' ')" = "0 1 " ] ||
  fail "the finished box has other buttons than OK and the expand control:
$box_lines"
for style in $(controls '$1 == "Static"' | cut -f3); do
  [ $((0x$style & 0x1f)) -ne 3 ] || fail "the finished box has an icon"  # SS_ICON
done
click_control '$1 == "Button" && $2 == 0'
wait_for 10 "the details to be shown" details_shown
import -window "$box" "$out/details.png" || fail "cannot take a screenshot"
click_control '$1 == "Button" && $2 == 1'
wait_for 20 "the finished box to close" this_box_gone
# Everything but the missing picture, as for the whole sample.
sed 's| path="sample/mouth_o.png"||g' "$expected" | cmp -s - "$warned.lqx" ||
  fail "the document of $warned is not the expected one without mouth_o.png"
close_program

# A painting as the first argument: imported into its parts folder, whose document is the
# sample's; a second run asks once before it replaces the earlier import and its document.
painted=$out/painted/sample
mkdir -p "$out/painted"
"$wine_run" "$prefix" "$painting_tool" sample "$(windows_path "$sample")" \
  "$(windows_path "$painted.psd")" >>"$out/program.log" 2>&1 || fail "cannot write the painting"
start_program "$(windows_path "$painted.psd")"
run_to_finish "$painted"
[ -f "$painted/.lqx-import" ] || fail "the painting was not imported into $painted"
click_execute
wait_for 30 "the question before the painting is imported again" found_question
describe_box
[ -n "$(controls 'index($6, "リップシンクイメージを上書きしますか？\\n") == 1 &&
                  index($6, "sample:") > 0')" ] ||
  fail "the question does not name the parts folder below its text:
$box_lines"
close_box "overwrite question"
run_to_finish "$painted"
close_program
echo "PASS: the dropped, typed, quoted, networked, given, warned and painted documents as expected; screenshots in $out"
