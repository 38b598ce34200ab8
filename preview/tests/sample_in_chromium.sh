#!/usr/bin/env bash
# Opens the sample character's preview page in headless Chromium and compares screenshots of fixed
# states, pixel by pixel, with the same layers composed by ImageMagick (every pixel within 1%: the
# two blend soft edges with different rounding, by at most 2 of 255); checks that the page lists
# missing pictures. Both pages are checked: pictures beside the page, and pictures embedded.
#   sample_in_chromium.sh MAKE_PREVIEW_PAGE EXAMPLES_DIR WORK_DIR
# Leaves WORK_DIR/preview.png, a screenshot of the whole page, for the README.
set -euo pipefail
make_page=$1
examples=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/chromium_helpers.sh"
for program in convert compare; do
  command -v "$program" >/dev/null || { echo "SKIP: ImageMagick's $program is missing"; exit 77; }
done

rm -rf "$work"
mkdir -p "$work/beside" "$work/embedded" "$work/shots"
cp -r "$examples/sample" "$work/beside/sample"
cp "$examples/sample.lqx.expected" "$work/beside/sample.lqx"
"$make_page" "$work/beside/sample.lqx" "$work/beside/sample.preview.html"
"$make_page" "$work/beside/sample.lqx" "$work/embedded/sample.preview.html" --embed
pictures=$examples/sample
failures=0

# Address -> the layers the document draws there, bottom first. The root set stacks back, the
# group sets brow, cheek, eye, mouth in index order, and fore; each group draws the references
# whose trigger is on (the blink at its first step shows the open eye; the lip-flap set shows the
# mouth attached to the phoneme, the default nn without one).
cases=(
  "bare&still|base brow_normal cheek_blush eye_open mouth_n fore"
  "bare&still&phoneme=a&choose=angry|base brow_angry cheek_blush eye_open mouth_a fore"
  "bare&still&phoneme=k'&choose=%E7%9E%AC%E3%81%8D(%E6%9A%97)|base brow_normal cheek_blush eye_opendark mouth_i fore"
  "bare&still&phoneme=o&choose=opendark,angry|base brow_angry cheek_blush eye_opendark mouth_o fore"
  "bare&still&phoneme=M&choose=open|base brow_normal cheek_blush eye_open mouth_u fore"
  "still&bare&phoneme=p%5C&choose=normal|base brow_normal cheek_blush eye_open mouth_o fore"
)
# The browser blends a layer's soft edges in 8 bits with its own rounding, ImageMagick in 16 bits:
# edge pixels may differ by a level or two of 255. Any pixel further off is a wrong picture, a
# wrong order or a shift.
tolerance=1%
width=320
height=300
number=0
for entry in "${cases[@]}"; do
  address=${entry%%|*}
  layers=(${entry#*|})
  number=$((number + 1))
  expected=$work/shots/$number-expected.png
  arguments=(-size "${width}x$height" xc:white)
  for layer in "${layers[@]}"; do arguments+=("$pictures/$layer.png" -geometry +0+0 -composite); done
  convert "${arguments[@]}" -alpha off "PNG24:$expected"
  for kind in beside embedded; do
    shot=$work/shots/$number-$kind.png
    screenshot "$(file_url "$work/$kind/sample.preview.html")#$address" "$shot" "$width" "$height"
    convert "$shot" -alpha off "PNG24:$shot"
    differing=$(compare -metric AE "$shot" "$expected" "$work/shots/$number-$kind-diff.png" 2>&1 || true)
    largest=$(largest_difference "$shot" "$expected")
    beyond=$(compare -metric AE -fuzz "$tolerance" "$shot" "$expected" null: 2>&1 || true)
    echo "#$address ($kind): ${layers[*]}: $differing of $((width * height)) pixels differ," \
      "by $largest of 255 at most; $beyond by more than $tolerance"
    [ "$beyond" = "0" ] || failures=$((failures + 1))
  done
done

# The whole page: it ran its script, loaded all 21 pictures and found nothing wrong.
dump_dom "$(file_url "$work/beside/sample.preview.html")" "$work/page.html"
grep -q 'data-ready="yes"' "$work/page.html" || { echo "the page's script did not run"; failures=$((failures + 1)); }
grep -q 'data-pictures="21 loaded, 0 failed"' "$work/page.html" || { echo "not all 21 pictures loaded"; failures=$((failures + 1)); }
grep -q 'No problems found.' "$work/page.html" || { echo "the sample page lists problems"; failures=$((failures + 1)); }
screenshot "$(file_url "$work/beside/sample.preview.html")#still&phoneme=a&choose=angry" "$work/preview.png" 1000 820

# Missing pictures are listed by path: beside the page, the browser cannot load them; embedded,
# the writer could not read them. A picture outside the document's folder is neither loaded nor
# embedded, though the file is there.
mkdir -p "$work/missing" "$work/outside"
cp -r "$examples/sample" "$work/missing/sample"
sed 's|path="sample/mouth_n.png"|path="../outside/mouth_n.png"|' "$examples/sample.lqx.expected" >"$work/missing/sample.lqx"
cp "$examples/sample/mouth_n.png" "$work/outside/mouth_n.png"
rm "$work/missing/sample/mouth_a.png" "$work/missing/sample/brow_angry_p.png"
echo "not a picture" >"$work/missing/sample/fore.png"
"$make_page" "$work/missing/sample.lqx" "$work/missing/sample.preview.html"
"$make_page" "$work/missing/sample.lqx" "$work/missing/embedded.preview.html" --embed 2>"$work/missing/warnings.txt"
for page in sample embedded; do
  dump_dom "$(file_url "$work/missing/$page.preview.html")" "$work/missing/$page.html"
  for line in 'sample/fore.png: [^<]* (Image fore)' 'sample/mouth_a.png: [^<]* (Image a, Image aa)' \
              'sample/brow_angry_p.png: [^<]* (the preview of angry)' \
              "../outside/mouth_n.png: leaves the document's folder[^<]* (Image nn)" \
              'data-pictures="17 loaded, 4 failed"'; do
    grep -q "$line" "$work/missing/$page.html" || { echo "$page page: no \"$line\""; failures=$((failures + 1)); }
  done
done
grep -q 'sample/mouth_a.png: cannot be read' "$work/missing/warnings.txt" || { echo "no warning for mouth_a.png"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
  echo "FAILED: $failures checks (screenshots and differences in $work/shots)"
  exit 1
fi
echo "every screenshot matches ImageMagick's composition within $tolerance a pixel"
