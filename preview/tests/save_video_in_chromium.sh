#!/usr/bin/env bash
# The page's "Save video" button: lqxgen --song --embed writes the sample's page with a two-second
# song and a tone; headless Chromium presses a choice, clicks the button and downloads the video.
# The file must hold a VP9 or VP8 video and an Opus sound, last as long as the sound (within a
# frame), and show at each moment what the page shows then: the mouth sung, the choice pressed,
# the blink running from the start. A page whose pictures and sound are not in it says how to
# write one that can save.
#   save_video_in_chromium.sh LQXGEN EXAMPLES_DIR WORK_DIR
set -euo pipefail
lqxgen=$1
examples=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/chromium_helpers.sh"
for program in node convert compare; do
  command -v "$program" >/dev/null || { echo "SKIP: $program is missing"; exit 77; }
done

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}
# json_field FILE NAME: a field of the driver's report, as JSON.
json_field() {
  node -e 'const fs = require("fs"); const text = fs.readFileSync(process.argv[1], "utf8");
    console.log(text === "" ? "" : JSON.stringify(JSON.parse(text)[process.argv[2]]));' "$1" "$2"
}

rm -rf "$work"
mkdir -p "$work/embedded" "$work/beside" "$work/downloads" "$work/shots"
for kind in embedded beside; do
  cp -r "$examples/sample" "$work/$kind/sample"
  cp "$examples/sample.lqx.expected" "$work/$kind/sample.lqx"
  # In 100 ns units: a rest, a, o, a rest.
  printf '%s\n' '0 3000000 pau' '3000000 11000000 a' '11000000 17000000 o' '17000000 20000000 pau' \
    >"$work/$kind/song.lab"
  # Two seconds of a 440 Hz tone: 22050 Hz, 16 bits, one channel.
  perl -e '$r = 22050; $n = 2 * $r; print "RIFF", pack("V", 36 + 2 * $n), "WAVEfmt ",
    pack("VvvVVvv", 16, 1, 1, $r, 2 * $r, 2, 16), "data", pack("V", 2 * $n);
    print pack("v", int(8000 * sin(6.283185307 * 440 * $_ / $r)) & 0xffff) for 0 .. $n - 1' \
    >"$work/$kind/song.wav"
done
(cd "$work/embedded" && "$lqxgen" --song song.lab --embed sample.lqx)
(cd "$work/beside" && "$lqxgen" --song song.lab sample.lqx)
grep -q '"sound":{"data":"data:audio/wav;base64,' "$work/embedded/sample.preview.html" ||
  { echo "FAILED: the embedded page does not hold the sound"; exit 1; }
page=$(file_url "$work/embedded/sample.preview.html")

# A page that loads its pictures and sound from files says how to write one that can save.
node "$here/click_save_video.js" "$chromium_program" "$(file_url "$work/beside/sample.preview.html")" \
  "$work/downloads" >"$work/beside.json" || fail "the page beside its pictures could not be driven"
[ "$(json_field "$work/beside.json" outcome)" = '"not-embedded"' ] &&
  [ "$(json_field "$work/beside.json" note)" = '"Write the page with --embed to save a video"' ] ||
  fail "the page beside its pictures does not say to write it with --embed: $(cat "$work/beside.json")"
[ -z "$(ls "$work/downloads")" ] || fail "the page beside its pictures downloaded something"

# A browser without an encoder for the picture or for the sound says so, and saves nothing (not a
# video without its sound).
cannot='"This browser cannot encode a video with sound; write it with lqxgen --clip"'
lacks=("delete globalThis.AudioEncoder"
       "AudioEncoder.isConfigSupported = async (config) => ({ supported: false, config })"
       "VideoEncoder.isConfigSupported = async (config) => ({ supported: false, config })")
for lack in "${lacks[@]}"; do
  node "$here/click_save_video.js" "$chromium_program" "$page" "$work/downloads" --before "$lack" \
    >"$work/lacking.json" || fail "the page could not be driven with $lack"
  [ "$(json_field "$work/lacking.json" outcome)" = '"unsupported"' ] &&
    [ "$(json_field "$work/lacking.json" note)" = "$cannot" ] &&
    [ "$(json_field "$work/lacking.json" enabledAfter)" = true ] ||
    fail "with $lack the page does not say it cannot encode: $(cat "$work/lacking.json")"
done
[ -z "$(ls "$work/downloads")" ] || fail "a page that cannot encode downloaded something"

# The embedded page, with the angry brow pressed: the button is disabled and the bar shown while
# it works, the file is offered as the document's title, and the button comes back.
node "$here/click_save_video.js" "$chromium_program" "$page" "$work/downloads" --choose angry >"$work/embedded.json" ||
  fail "the embedded page could not be driven"
echo "the page's report: $(cat "$work/embedded.json")"
for check in 'outcome|"saved"' 'whileWorking|{"disabled":true,"progressShown":true}' 'enabledAfter|true' \
             'suggestedFilename|"sample.webm"' 'note|"Saved sample.webm"'; do
  [ "$(json_field "$work/embedded.json" "${check%%|*}")" = "${check#*|}" ] ||
    fail "the embedded page's ${check%%|*} is not ${check#*|}"
done
if [ "$failures" -ne 0 ]; then
  echo "FAILED: $failures checks (pages and reports in $work)"
  exit 1
fi
clip=$(json_field "$work/embedded.json" file | tr -d '"')

for program in ffprobe ffmpeg; do
  command -v "$program" >/dev/null || { echo "SKIP: $program is missing; the video was saved but is not read back"; exit 77; }
done
streams=$(ffprobe -v error -show_entries stream=codec_type,codec_name,width,height,sample_rate \
  -of compact=nokey=0 "$clip" | tr '\n' ' ')
echo "streams: $streams"
echo "$streams" | grep -qE 'codec_name=vp[89]\|codec_type=video\|width=256\|height=256' ||
  fail "no 256 × 256 VP9 or VP8 video"
echo "$streams" | grep -q 'codec_name=opus|codec_type=audio|sample_rate=48000' || fail "no Opus sound"
duration=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$clip")
sound=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$work/embedded/song.wav")
frames=$(ffprobe -v error -count_frames -select_streams v -show_entries stream=nb_read_frames \
  -of default=nw=1:nk=1 "$clip")
echo "the video lasts $duration s in $frames frames; the sound $sound s"
awk -v d="$duration" -v s="$sound" 'BEGIN { exit !(d - s <= 1 / 30 && s - d <= 1 / 30) }' ||
  fail "the video lasts $duration s, the sound $sound s"
[ "$frames" = 60 ] || fail "$frames frames, not 60 for two seconds"
ffmpeg -v error -i "$clip" -f null - 2>"$work/decode.txt" && [ ! -s "$work/decode.txt" ] ||
  fail "ffmpeg does not decode the file cleanly: $(head -5 "$work/decode.txt")"

# levels A.png B.png: the root mean square difference, in levels of 255.
levels() {
  { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\)).*/\1/p' |
    awk '{ printf "%.1f", $1 * 255 }'
}
# frame_at T OUT.png: the video's frame shown at T seconds.
frame_at() {
  ffmpeg -v error -ss "$1" -i "$clip" -frames:v 1 -f rawvideo -pix_fmt rgba -y "$2.rgba"
  convert -size 256x256 -depth 8 "rgba:$2.rgba" -alpha off "PNG24:$2"
}
# still_at T OUT.png: the page's character at #t=T, held still, with the angry brow.
still_at() {
  screenshot "$page#t=$1&still&bare&choose=angry" "$2" 300 280
  convert "$2" -crop 256x256+0+0 +repage -alpha off "PNG24:$2"
}
# The video is lossy and subsamples its colours: a frame is the page's picture within a few
# levels on the whole, far from it where the mouth differs.
close_enough=4
shots=$work/shots
frame_at 0.7 "$shots/video-0.7.png"
still_at 0.7 "$shots/page-0.7.png"
still_at 0.1 "$shots/page-0.1.png"
open=$(levels "$shots/video-0.7.png" "$shots/page-0.7.png")
closed=$(levels "$shots/video-0.7.png" "$shots/page-0.1.png")
echo "0.7 s, singing a: $open levels from the page at #t=0.7, $closed from its closed mouth at #t=0.1"
awk -v o="$open" -v c="$closed" -v n="$close_enough" 'BEGIN { exit !(o <= n && c > 2 * o) }' ||
  fail "the video at 0.7 s is not the page's open mouth there"

# At 1.4 s the blink, running from the start, has the eye closed, which a still page never shows.
frame_at 1.4 "$shots/video-1.4.png"
still_at 1.4 "$shots/page-1.4.png"
arguments=(-size 256x256 xc:white)
for layer in base brow_angry cheek_blush eye_close mouth_o fore; do
  arguments+=("$examples/sample/$layer.png" -composite)
done
convert "${arguments[@]}" -alpha off "PNG24:$shots/blink-1.4.png"
blink=$(levels "$shots/video-1.4.png" "$shots/blink-1.4.png")
held=$(levels "$shots/video-1.4.png" "$shots/page-1.4.png")
echo "1.4 s, singing o: $blink levels from the layers with the eye closed, $held from the still page"
awk -v b="$blink" -v h="$held" -v n="$close_enough" 'BEGIN { exit !(b <= n && h > 2 * b) }' ||
  fail "the video at 1.4 s does not blink"

if [ "$failures" -ne 0 ]; then
  echo "FAILED: $failures checks (pages, video and frames in $work)"
  exit 1
fi
echo "the page saved its song as a video with its sound, frame by frame as the page shows it"
