#!/usr/bin/env bash
# Checks the .po catalogues with gettext's own tools: msgfmt --check accepts each, and every
# message the sources name literally (Message(language, "...") and Translate(language, "...")),
# and every word of the preview page (preview/page_words.json), is in each.
# Usage: catalogues_cover_sources.sh SOURCE_DIR WORK.pot [CMAKE]
set -euo pipefail
source_dir=$1
pot=$2
cd "$source_dir"
mapfile -t sources < <(ls cli/*.cpp app/*.cpp shell/*.cpp win/*.cpp diagnosis/*.cpp import/*.cpp messages/*.cpp 2>/dev/null | grep -v '_test\.cpp$')
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Message:2 --keyword=Translate:2 \
  --omit-header --output="$pot" "${sources[@]}"
[ -s "$pot" ] || { echo "no message found in the sources" >&2; exit 1; }
page_pot=${pot%.pot}.page.pot
"${3:-cmake}" -DWORDS=preview/page_words.json -DOUTPUT="$page_pot" -P preview/page_words_pot.cmake
for po in po/ja.po po/en.po; do
  msgfmt --check --output-file=/dev/null "$po"
  msgcmp "$po" "$pot"
  msgcmp "$po" "$page_pot"
done
