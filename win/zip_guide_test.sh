#!/usr/bin/env bash
# Unpacks LQXGenerator-win64.zip and checks the guide in it: README.txt (English) and
# README-ja.txt (Japanese) are there beside both programs, as committed, in UTF-8 with a
# byte-order mark and CRLF line ends (what Notepad shows right); each holds every word of the
# README's tables of words (the program's own, as its tests keep them) and the right advice for
# SmartScreen and for the zip's Properties.
# usage: zip_guide_test.sh ZIP GUIDE_SOURCE_DIR README.md WORK_DIR
set -euo pipefail
zip=$1
sources=$2
readme=$3
work=$4

fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work"
(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
unpacked=$work/LQXGenerator-win64
for file in LQXGenerator.exe lqxgen.exe README.txt README-ja.txt clip-frame.png; do
  [ -f "$unpacked/$file" ] || fail "the zip holds no $file"
done

# The words of the README's keyword table and table of painters' words, one a line.
table_words() {
  awk '/^<!-- (keyword table|painter words) -->$/ {inside = 1; next}
       /^<!-- end (of keyword table|painter words) -->$/ {inside = 0}
       inside && /^\| / {n = split($0, cells, "|"); print cells[n - 1]; if (cells[3] ~ /`/) print cells[3]}' \
    "$readme" | grep -o '`[^`]*`' | tr -d '`' | sed 's/^ *//' | sort -u
}
mapfile -t words < <(table_words)
[ "${#words[@]}" -gt 40 ] || fail "found only ${#words[@]} words in the tables of $readme"

for guide in README.txt README-ja.txt; do
  file=$unpacked/$guide
  cmp -s "$file" "$sources/$guide" || fail "$guide in the zip is not the committed one"
  [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "$guide does not begin with a UTF-8 byte-order mark"
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null || fail "$guide is not UTF-8"
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file" || true)
  [ "$lines" -eq "$crlf" ] || fail "$guide has $((lines - crlf)) lines without CRLF"
  for word in "${words[@]}"; do
    grep -qF -- "$word" "$file" || fail "$guide lacks the word \"$word\""
  done
  for advice in 詳細情報 実行 プロパティ 許可する; do
    grep -qF "$advice" "$file" || fail "$guide does not say $advice"
  done
done
for advice in "More info" "Run anyway" "Unblock" "tick"; do
  grep -qF "$advice" "$unpacked/README.txt" || fail "README.txt does not say $advice"
done
echo "PASS: the zip holds the guide in English and Japanese with all ${#words[@]} words"
