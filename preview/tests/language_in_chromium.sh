#!/usr/bin/env bash
# The preview page speaks the user's language: lqxgen --preview started in a Japanese locale
# writes a page with lang="ja" whose every word is Japanese (headings, buttons, the facts, the
# sheet, the problem lines, the title), and in any other locale the English page, byte for byte
# the page the other browser tests check. Both are the pages make_preview_page writes.
#   language_in_chromium.sh LQXGEN MAKE_PREVIEW_PAGE EXAMPLES_DIR WORK_DIR
set -euo pipefail
lqxgen=$1
make_page=$2
examples=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/chromium_helpers.sh"

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}
# run_in LOCALE DIR ARGS...: lqxgen in DIR, its language chosen by LANG alone.
run_in() {
  local locale=$1 dir=$2
  shift 2
  (cd "$dir" && env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG="$locale" "$lqxgen" "$@")
}
# The text a person reads on a dumped page: element text and placeholders, without the style,
# the data blocks and the script.
visible_text() {
  perl -0pe 's/<(script|style)\b.*?<\/\1>//gs; s/placeholder="([^"]*)"/>$1</g; s/<[^>]*>/\n/g' "$1"
}

rm -rf "$work"
for language in ja en; do
  mkdir -p "$work/$language"
  cp -r "$examples/sample" "$work/$language/sample"
done
run_in ja_JP.UTF-8 "$work/ja" --preview sample 2>"$work/ja/warnings.txt"
run_in en_GB.UTF-8 "$work/en" --preview sample 2>"$work/en/warnings.txt"
[ ! -s "$work/ja/warnings.txt" ] || fail "lqxgen warned: $(cat "$work/ja/warnings.txt")"

# The same pages as make_preview_page's.
"$make_page" "$work/ja/sample.lqx" "$work/ja/made.html" --japanese
"$make_page" "$work/en/sample.lqx" "$work/en/made.html"
cmp -s "$work/ja/sample.preview.html" "$work/ja/made.html" || fail "the Japanese page differs from make_preview_page --japanese"
cmp -s "$work/en/sample.preview.html" "$work/en/made.html" || fail "the English page differs from make_preview_page's"

dump_dom "$(file_url "$work/ja/sample.preview.html")" "$work/ja/page.html"
dump_dom "$(file_url "$work/en/sample.preview.html")" "$work/en/page.html"
for page in ja en; do
  grep -q 'data-ready="yes"' "$work/$page/page.html" || fail "$page: the page's script did not run"
  ! grep -q 'data-missing-words=' "$work/$page/page.html" || fail "$page: words missing from its table"
done
grep -q '<html lang="ja"' "$work/ja/sample.preview.html" || fail "the Japanese page is not lang=\"ja\""
grep -q '<html lang="en"' "$work/en/sample.preview.html" || fail "the English page is not lang=\"en\""
for text in '<title>sample · プレビュー</title>' '<h2>選択肢</h2>' '<h2>歌</h2>' '<h2>問題</h2>' \
            '<h2>すべての状態</h2>' '<h3>口の形</h3>' '<li class="none">問題は見付かりませんでした。</li>' \
            '256 × 256 ピクセル、画像 21 枚、選択 4 個、口を割り当てた音素 41 個' \
            '<figcaption>eye_自動 ステップ 8: auto_eye_thin</figcaption>' \
            'placeholder="k a i または かい"' '>一時停止</button>'; do
  grep -qF "$text" "$work/ja/page.html" || fail "ja: no \"$text\""
done
for text in '<title>sample · preview</title>' '<h2>Choices</h2>' '<h2>Singing</h2>' '<h2>Problems</h2>' \
            '<h3>Mouth shapes</h3>' '<li class="none">No problems found.</li>' \
            '256 × 256 pixels, 21 pictures, 4 selections, 41 phonemes attached' \
            '<figcaption>eye_自動 step 8: auto_eye_thin</figcaption>' 'placeholder="k a i or かい"'; do
  grep -qF "$text" "$work/en/page.html" || fail "en: no \"$text\""
done
# No English word is left on the Japanese page but the names the document gives.
visible_text "$work/ja/page.html" | grep -oE '[A-Za-z]{2,}' | sort -u >"$work/ja/words.txt"
grep -oE '[A-Za-z]{2,}' "$work/ja/sample.lqx" | sort -u >"$work/ja/names.txt"
english=$(comm -23 "$work/ja/words.txt" "$work/ja/names.txt" | tr '\n' ' ')
[ -z "$english" ] || fail "ja: English words on the page: $english"

# Problems in Japanese: a picture outside the folder, a missing preview and a reference to
# nothing, in a document edited by hand; and a choice of the address that no button offers.
sed -e 's|path="sample/mouth_a.png"|path="../outside/mouth_a.png"|g' \
    -e 's|<Image index="\([0-9]*\)" imageName="fore"/>|<Image index="\1" imageName="ghost"/>|' \
    "$work/ja/sample.lqx" >"$work/ja/edited.lqx"
rm "$work/ja/sample/brow_angry_p.png"
run_in ja_JP.UTF-8 "$work/ja" --preview edited.lqx 2>"$work/ja/edited-warnings.txt"
grep -qF 'lqxgen: 警告: edited.preview.html: ../outside/mouth_a.png: ドキュメントのフォルダの外を指しています' \
  "$work/ja/edited-warnings.txt" || fail "ja: lqxgen's warning is not Japanese: $(cat "$work/ja/edited-warnings.txt")"
dump_dom "$(file_url "$work/ja/edited.preview.html")#choose=nobody" "$work/ja/edited.html"
for text in '<li>Set root: どこにも定義されていない ghost を参照しています</li>' \
            '<li>../outside/mouth_a.png: ドキュメントのフォルダの外を指しています。ページに出すのはそのフォルダとその下にある画像だけです (使っているもの: Image 要素 a, Image 要素 aa)</li>' \
            '<li>sample/brow_angry_p.png: ファイルがないか、読み込めません (使っているもの: angry のプレビュー)</li>' \
            '<li>アドレスが nobody を選んでいますが、それを選ぶボタンはありません</li>'; do
  grep -qF "$text" "$work/ja/edited.html" || fail "ja: no problem line \"$text\""
done

if [ "$failures" -ne 0 ]; then
  echo "FAILED: $failures checks (pages and dumps in $work)"
  exit 1
fi
echo "the Japanese page is Japanese, the English page English"
