# Turns the .po catalogues into the C++ table the programs carry, so that no catalogue file or
# library has to travel with them.
#   cmake -DOUTPUT=message_table.cpp "-DCATALOGUES=kJapanese=po/ja.po;kEnglish=po/en.po" -P make_message_table.cmake
# A .po string is written like a C string ("\n", "\"", "\\"), so each quoted piece goes into the
# table as it stands, as adjacent literals. CMake lists split at ";" and keep "[...]" together,
# so those three characters are written as octal escapes (at most three digits, so no following
# character can join them).

cmake_minimum_required(VERSION 3.25)

function(read_catalogue po_file out_entries)
  file(READ ${po_file} text)
  string(REPLACE ";" "\\073" text "${text}")
  string(REPLACE "[" "\\133" text "${text}")
  string(REPLACE "]" "\\135" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(entries "")
  set(msgid "")
  set(msgstr "")
  set(part "")
  foreach(line IN LISTS lines ITEMS "")
    if(line MATCHES "^msgid (\".*\")$")
      set(msgid "${CMAKE_MATCH_1}")
      set(part msgid)
    elseif(line MATCHES "^msgstr (\".*\")$")
      set(msgstr "${CMAKE_MATCH_1}")
      set(part msgstr)
    elseif(line MATCHES "^(\".*\")$" AND NOT part STREQUAL "")
      set(${part} "${${part}} ${CMAKE_MATCH_1}")
    elseif(line MATCHES "^msg")
      message(FATAL_ERROR "${po_file}: unsupported line: ${line}")
    else()
      # A comment or a blank line ends the entry; the header (empty msgid) is no message.
      if(part STREQUAL "msgstr" AND NOT msgid STREQUAL "\"\"")
        string(APPEND entries "    {${msgid},\n     ${msgstr}},\n")
      endif()
      set(part "")
    endif()
  endforeach()
  set(${out_entries} "${entries}" PARENT_SCOPE)
endfunction()

set(tables "")
set(cases "")
foreach(catalogue IN LISTS CATALOGUES)
  string(REPLACE "=" ";" pair "${catalogue}")
  list(GET pair 0 code)
  list(GET pair 1 po_file)
  read_catalogue(${po_file} entries)
  string(APPEND tables "constexpr MessageEntry ${code}Messages[] = {\n${entries}};\n\n")
  string(APPEND cases "    case Language::${code}:\n      return ${code}Messages;\n")
endforeach()

file(WRITE ${OUTPUT}.new "// Made from the .po catalogues by make_message_table.cmake; edit those instead.
#include \"messages/message_table.h\"

namespace {

${tables}}  // namespace

std::span<const MessageEntry> MessageTable(Language language) {
  switch (language) {
${cases}  }
  return {};
}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
