#!/usr/bin/env bash
# The renderer draws what the page shows: the sample's page with a song, in headless Chromium at
# #t=SECONDS&still (the song's mouth, blinks held at their first step), beside the renderer's
# frame of the same moment with the same symbol and choices, over white. Nearly every pixel must
# match to within 2 of 255 (the browser rounds its blending its own way).
#   render_in_chromium.sh RENDER_STILL LQXGEN EXAMPLES_DIR WORK_DIR
set -euo pipefail
render_still=$1
lqxgen=$2
examples=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/chromium_helpers.sh"
command -v python3 >/dev/null || { echo "SKIP: python3 is missing"; exit 77; }

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/shots"
cp -r "$examples/sample" "$work/sample"
# Half a second each, in 100 ns units: a rest, a i u o, a rest.
printf '%s\n' '0 5000000 pau' '5000000 10000000 a' '10000000 15000000 i' '15000000 20000000 u' \
  '20000000 25000000 o' '25000000 30000000 pau' >"$work/song.lab"
(cd "$work" && "$lqxgen" --song song.lab sample) || fail "lqxgen --song failed"
page=$(file_url "$work/sample.preview.html")
size=$(sed -n 's/.*<Size>\([0-9]*\),\([0-9]*\)<\/Size>.*/\1 \2/p' "$work/sample.lqx")
read -r width height <<<"$size"

# Moment | the symbol sung then ("-": none) | the choices turned on ("" for the defaults).
cases=("0.2|-|" "0.7|a|" "1|i|angry" "1.7|M|blush,opendark" "2.2|o|angry,open" "2.9|-|normal")
for entry in "${cases[@]}"; do
  IFS='|' read -r t symbol choose <<<"$entry"
  address="#t=$t&still&bare"
  if [ -n "$choose" ]; then
    # Each name escaped on its own: the page splits the list at its commas before decoding.
    IFS=',' read -r -a names <<<"$choose"
    escaped=()
    for n in "${names[@]}"; do escaped+=("$(url_escape "$n")"); done
    address+="&choose=$(IFS=','; echo "${escaped[*]}")"
  fi
  name="t$t-$choose"
  screenshot "$page$address" "$work/shots/$name.page.png" "$((width + 40))" "$((height + 40))"
  options=(--still)
  [ -n "$choose" ] && options+=(--choose "$choose")
  "$render_still" "$work/sample.lqx" "$work/shots/$name.frame.png" "$t" "$symbol" "${options[@]}" ||
    fail "the renderer failed at $t"
  result=$(python3 "$here/frames_match.py" "$work/shots/$name.frame.png" \
    "$work/shots/$name.page.png" 2 0.999) || fail "$address: $result"
done
# The moments differ where their pictures do, so that matching pages mean matching pictures.
python3 "$here/frames_match.py" "$work/shots/t0.7-.frame.png" "$work/shots/t1-angry.frame.png" \
  0 1 >/dev/null && fail "the frames of a and of i with angry look alike"

if [ "$failures" -ne 0 ]; then
  echo "FAILED: $failures checks (frames and screenshots in $work/shots)"
  exit 1
fi
echo "the renderer's frames match the page at every moment"
