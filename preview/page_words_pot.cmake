# Writes the preview page's msgids (page_words.json) as a gettext template, so that gettext's own
# msgcmp can check that every catalogue has them.
#   cmake -DWORDS=preview/page_words.json -DOUTPUT=page_words.pot -P page_words_pot.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${WORDS}" words_json)
string(JSON word_count LENGTH "${words_json}")
math(EXPR last_word "${word_count} - 1")
set(pot "")
foreach(i RANGE ${last_word})
  string(JSON word GET "${words_json}" ${i})
  string(REPLACE "\\" "\\\\" word "${word}")
  string(REPLACE "\"" "\\\"" word "${word}")
  string(APPEND pot "msgid \"${word}\"\nmsgstr \"\"\n\n")
endforeach()
file(WRITE "${OUTPUT}" "${pot}")
