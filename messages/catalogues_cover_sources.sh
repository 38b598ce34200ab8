#!/usr/bin/env bash
# Checks the .po catalogues with gettext's own tools: msgfmt --check accepts each, and every
# message the sources name literally is in each: Message(language, "...") and
# Translate(language, "..."), the reasons made below the fronts (MadeText("...") and the words
# of tables marked CatalogueId("...")), the painting reader's names of the fields it reads
# (r.U16("layer count")), and every word of the preview page (preview/page_words.json).
# Usage: catalogues_cover_sources.sh SOURCE_DIR WORK.pot [CMAKE]
set -euo pipefail
source_dir=$1
pot=$2
cd "$source_dir"
# Every folder that makes a message a user reads.
folders=(base catalog diagnosis document generate layered import song clip preview shell cli app win messages)
mapfile -t sources < <(for folder in "${folders[@]}"; do ls "$folder"/*.cpp "$folder"/*.h; done \
  2>/dev/null | grep -v '_test\.cpp$\|_test\.h$\|_test_writer\.h$')
# With its header, whose charset becomes UTF-8, the template keeps messages that are not ASCII
# ("{width} × {height}"): without one, xgettext writes ASCII and drops those characters.
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Message:2 --keyword=Translate:2 \
  --keyword=MadeText:1 --keyword=CatalogueId:1 --output="$pot" "${sources[@]}"
[ -s "$pot" ] || { echo "no message found in the sources" >&2; exit 1; }
fields_pot=${pot%.pot}.fields.pot
mapfile -t reader < <(ls layered/*.cpp layered/*.h | grep -v '_test\.cpp$\|_test_writer\.h$')
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=U8:1 --keyword=U16:1 \
  --keyword=I16:1 --keyword=U32:1 --keyword=I32:1 --keyword=U64:1 --keyword=Length:2 \
  --keyword=Bytes:2 --keyword=Sub:2 --keyword=Skip:2 --keyword=Require:2 --omit-header \
  --output="$fields_pot" "${reader[@]}"
grep -q '^msgid "layer and mask info"$' "$fields_pot" ||
  { echo "the reader's field names were not found" >&2; exit 1; }
page_pot=${pot%.pot}.page.pot
"${3:-cmake}" -DWORDS=preview/page_words.json -DOUTPUT="$page_pot" -P preview/page_words_pot.cmake
for po in po/ja.po po/en.po; do
  msgfmt --check --output-file=/dev/null "$po"
  msgcmp "$po" "$pot"
  msgcmp "$po" "$fields_pot"
  msgcmp "$po" "$page_pot"
done
