#!/usr/bin/env bash
# Tries to make a preview page run script or show markup through the names in a folder: the
# folder is named <img src=x onerror=alert(1)>, a trigger and its files are named after an img tag
# whose handler would mark the page, a path holds </script><script>...</script>, and the
# document's title, groups and phoneme symbols hold "</script>", "<!--" and U+2028. The page must
# draw the character, show every name as text, and run none of it.
#   injection_in_chromium.sh MAKE_PREVIEW_PAGE EXAMPLES_DIR WORK_DIR
set -euo pipefail
make_page=$1
examples=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/chromium_helpers.sh"

# What an injected handler or script would do: mark the page.
mark="document.documentElement.setAttribute('data-pwned','1')"
folder_name='<img src=x onerror=alert(1)>'
trigger="<img src=x onerror=$mark>"
# A path whose text holds </script><script>...</script>: the folders "<" and "script>...<".
script_path="$folder_name/</script><script>$mark</script>.png"

xml_escape() {
  local text=$1
  text=${text//&/\&amp;}
  text=${text//</\&lt;}
  text=${text//>/\&gt;}
  text=${text//\"/\&quot;}
  text=${text//\'/\&apos;}
  printf '%s' "$text"
}

rm -rf "$work"
mkdir -p "$work"
chara=$work/$folder_name
mkdir -p "$chara/<" "$chara/<"/"script><script>$mark<"
pictures=$examples/sample
for name in base mouth_n mouth_a eye_open cheek_blush brow_normal brow_normal_p; do
  cp "$pictures/$name.png" "$chara/$name.png"
done
cp "$pictures/brow_angry.png" "$chara/brow_$trigger.png"
cp "$pictures/brow_angry_p.png" "$chara/brow_${trigger}_p.png"
cp "$pictures/fore.png" "$chara/</script><script>$mark</script>.png"

d=$(xml_escape "$folder_name")
t=$(xml_escape "$trigger")
ls_line=$'\xe2\x80\xa8'
cat >"$work/$folder_name.lqx" <<EOF
<SingerConfig><Title>$d&lt;/script&gt;&lt;!--$ls_line</Title><Size>256,256</Size><RootImageName>root</RootImageName><Images><Image name="back" size="256,256" path="$d/base.png"/><Image name="fore" size="256,256" path="$(xml_escape "$script_path")"/><Image name="nn" size="256,256" path="$d/mouth_n.png"/><Image name="a" size="256,256" path="$d/mouth_a.png"/><Image name="eye" size="256,256" path="$d/eye_open.png"/><Image name="cheek&lt;!--" size="256,256" path="$d/cheek_blush.png"/><Set name="mouth_自動" trigger="口パク" size="256,256" count="1"><Image index="0" imageName="mouth"/></Set><Image name="brow_$t" size="256,256" path="$d/brow_$t.png" trigger="$t"/><Image name="brow_normal" size="256,256" path="$d/brow_normal.png" trigger="normal"/><Set name="brow_set" size="256,256" count="2"><Image index="0" imageName="brow_$t"/><Image index="1" imageName="brow_normal"/></Set><Set name="root" size="256,256" count="6"><Image index="0" imageName="back"/><Image index="1" imageName="brow_set"/><Image index="2" imageName="cheek&lt;!--"/><Image index="3" imageName="eye"/><Image index="4" imageName="mouth_自動"/><Image index="5" imageName="fore"/></Set></Images><Triggers><Trigger name="$t" group="brow&lt;/script&gt;$ls_line" preview="$d/brow_${t}_p.png"/><Trigger name="normal" group="brow&lt;/script&gt;$ls_line" preview="$d/brow_normal_p.png" default="on"/><Selection><Item Trigger="$t"/><Item Trigger="normal"/></Selection></Triggers><Mouths><Default imageName="nn"/><Attach symbol="&lt;/script&gt;" imageName="a"/></Mouths></SingerConfig>
EOF

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}
mkdir -p "$work/sent"
"$make_page" "$work/$folder_name.lqx" "$work/$folder_name.preview.html" 2>"$work/warnings.txt"
"$make_page" "$work/$folder_name.lqx" "$work/sent/page.html" --embed 2>>"$work/warnings.txt"
[ ! -s "$work/warnings.txt" ] || fail "the page writer warned: $(cat "$work/warnings.txt")"

for page in "$work/$folder_name.preview.html" "$work/sent/page.html"; do
  label=${page#"$work/"}
  url=$(file_url "$page")
  dump=$work/dump-$(basename "$(dirname "$page")").html
  dump_dom "$url#choose=$(url_escape "$trigger")" "$dump"
  grep -q 'data-ready="yes"' "$dump" || fail "$label: the page's own script did not run"
  ! grep -q 'data-pwned="' "$dump" || fail "$label: a script from the names ran"
  # Every picture loaded, the nested </script> path too, and nothing is reported wrong.
  grep -q 'data-pictures="10 loaded, 0 failed"' "$dump" || fail "$label: not every picture loaded"
  grep -q 'No problems found.' "$dump" || fail "$label: the page lists problems"
  # The names are there as text; no element came out of them.
  grep -qF "<span class=\"name\">&lt;img src=x onerror=$mark&gt;</span>" "$dump" ||
    fail "$label: the trigger's name is not shown as text"
  grep -qF "&lt;img src=x onerror=alert(1)&gt;&lt;/script&gt;&lt;!--" "$dump" ||
    fail "$label: the title is not shown as text"
  # (An element made from them would serialise as <img src="x" onerror="...">.)
  ! grep -qiE '<img[^>]* src="x"| onerror="' "$dump" || fail "$label: the names made an element"
  [ "$(grep -ciE '<script' "$dump")" = "$(grep -ciE '<script' "$page")" ] ||
    fail "$label: the page has more script elements than it was written with"

  # It draws the character the names describe: the chosen brow, the mouth of the symbol
  # "</script>", the fore layer from the </script> path.
  shot=$work/shot-$(basename "$(dirname "$page")").png
  expected=$work/expected.png
  screenshot "$url#bare&still&phoneme=$(url_escape '</script>')&choose=$(url_escape "$trigger")" "$shot" 256 256
  arguments=(-size 256x256 xc:white)
  for layer in base brow_angry cheek_blush eye_open mouth_a fore; do
    arguments+=("$pictures/$layer.png" -composite)
  done
  convert "${arguments[@]}" -alpha off "PNG24:$expected"
  convert "$shot" -alpha off "PNG24:$shot"
  beyond=$(compare -metric AE -fuzz 1% "$shot" "$expected" null: 2>&1 || true)
  echo "$label: drawn like ImageMagick's composition: $beyond pixels differ by more than 1%"
  [ "$beyond" = "0" ] || fail "$label: the character is not drawn as its layers compose"
done

if [ "$failures" -ne 0 ]; then
  echo "FAILED: $failures checks (pages and dumps in $work)"
  exit 1
fi
echo "the names stayed text and ran nothing; the character draws"
