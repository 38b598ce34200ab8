#!/usr/bin/env bash
# A page that sings: lqxgen --song writes the sample's page with a short song and its sound (a few
# seconds of silence), and headless Chromium shows, at each moment #t=SECONDS, the very mouth the
# page shows at #phoneme=SYMBOL for that moment's symbol, pixel for pixel. With the sound loaded,
# the moment is the sound's own position (audio.currentTime), as the page reports on its root
# element; so it is with the sound embedded in the page.
#   song_in_chromium.sh LQXGEN EXAMPLES_DIR WORK_DIR
set -euo pipefail
lqxgen=$1
examples=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/chromium_helpers.sh"
command -v compare >/dev/null || { echo "SKIP: ImageMagick's compare is missing"; exit 77; }

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/beside" "$work/embedded" "$work/shots"
cp -r "$examples/sample" "$work/beside/sample"
# Half a second each, in 100 ns units: a rest, a i u o, a rest.
printf '%s\n' '0 5000000 pau' '5000000 10000000 a' '10000000 15000000 i' '15000000 20000000 u' \
  '20000000 25000000 o' '25000000 30000000 pau' >"$work/beside/song.lab"
# Three seconds of silence: 8 kHz, 8 bits, one channel.
perl -e '$n = 24000; print "RIFF", pack("V", 36 + $n), "WAVEfmt ",
  pack("VvvVVvv", 16, 1, 1, 8000, 8000, 1, 8), "data", pack("V", $n), "\x80" x $n' \
  >"$work/beside/song.wav"
(cd "$work/beside" && "$lqxgen" --song song.lab sample) || fail "lqxgen --song failed"
cp -r "$work/beside/sample" "$work/embedded/sample"
cp "$work/beside/sample.lqx" "$work/embedded/sample.lqx"
(cd "$work/beside" && "$lqxgen" --song song.lab --embed ../embedded/sample.lqx) ||
  fail "lqxgen --song --embed failed"
grep -q '"sound":{"path":"song.wav"}' "$work/beside/sample.preview.html" ||
  fail "the page does not refer to song.wav"
grep -q '"sound":{"data":"data:audio/wav;base64,' "$work/embedded/sample.preview.html" ||
  fail "the embedded page does not hold the sound"

page=$(file_url "$work/beside/sample.preview.html")
# Moment -> the symbol sung then ("-": the closed mouth of a rest); a change holds from its time on.
cases=("0.2|-" "0.7|a" "1|i" "1.7|u" "2.2|o" "2.9|-")
for entry in "${cases[@]}"; do
  t=${entry%%|*}
  symbol=${entry#*|}
  # The romaji u is the symbol M.
  [ "$symbol" = u ] && symbol=M
  screenshot "$page#t=$t&still&bare" "$work/shots/t$t.png" 300 280
  screenshot "$page#phoneme=$(url_escape "$symbol")&still&bare" "$work/shots/p$t.png" 300 280
  [ "$(largest_difference "$work/shots/t$t.png" "$work/shots/p$t.png")" = 0 ] ||
    fail "#t=$t does not show the mouth of $symbol"
  dump_dom "$page#t=$t&still" "$work/shots/t$t.html"
  printf -v seconds '%.3f' "$t"
  grep -q "data-song-time=\"$seconds\" data-song-symbol=\"$(printf '%s' "$symbol")\" data-song-clock=\"sound\"" \
    "$work/shots/t$t.html" || fail "#t=$t: not the sound's moment $seconds with $symbol"
done
# The moments differ where their mouths do, so that equal pictures mean the right mouth.
[ "$(largest_difference "$work/shots/t0.7.png" "$work/shots/t1.png")" != 0 ] ||
  fail "the mouths of a and i look alike"
grep -q '<p id="song-lyric" class="lyric">i</p>' "$work/shots/t1.html" ||
  fail "the phoneme sung at 1 s is not shown"

dump_dom "$(file_url "$work/embedded/sample.preview.html")#t=2.2&still" "$work/shots/embedded.html"
grep -q 'data-song-time="2.200" data-song-symbol="o" data-song-clock="sound"' \
  "$work/shots/embedded.html" || fail "the embedded sound does not play in the page"

if [ "$failures" -ne 0 ]; then
  echo "FAILED: $failures checks (screenshots and dumps in $work/shots)"
  exit 1
fi
echo "at every moment the page shows the mouth of the symbol sung then, by the sound's clock"
