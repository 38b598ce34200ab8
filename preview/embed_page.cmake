# Builds the preview page's fixed parts into a C++ source: the template with the style sheet and
# the scripts inlined, and the Content-Security-Policy hashes of both, which allow exactly these
# inline texts and nothing else. The page is cut into pieces of fixed text and the places the
# page writer fills: the language, the page's words (each by its msgid), the table of those words,
# the document, the pictures and the song. The page's msgids come from one list, a JSON array of
# strings.
#   cmake -DTEMPLATE=page.html -DSTYLE=page.css "-DSCRIPTS=a.js;b.js" -DWORDS=page_words.json
#         -DOUTPUT=out.cpp -P embed_page.cmake
# Carriage returns are dropped, so every checkout and every build machine gives the same bytes.
cmake_minimum_required(VERSION 3.25)

function(read_text path out)
  file(READ "${path}" text)
  string(REPLACE "\r" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# CSP hashes are base64; CMake gives SHA-256 as hex.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" length)
  set(result "")
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${hex}" ${at} 6 chunk)
    string(LENGTH "${chunk}" chunk_length)
    math(EXPR bytes "${chunk_length} / 2")
    while(chunk_length LESS 6)
      string(APPEND chunk "0")
      string(LENGTH "${chunk}" chunk_length)
    endwhile()
    math(EXPR value "0x${chunk}")
    set(sextets 0)
    foreach(shift 18 12 6 0)
      if(sextets LESS_EQUAL bytes)
        math(EXPR index "(${value} >> ${shift}) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 letter)
        string(APPEND result "${letter}")
      else()
        string(APPEND result "=")
      endif()
      math(EXPR sextets "${sextets} + 1")
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(csp_hash text out)
  string(SHA256 hex "${text}")
  hex_to_base64("${hex}" base64)
  set(${out} "sha256-${base64}" PARENT_SCOPE)
endfunction()

# A C++ string literal of any bytes: every byte as \xNN, 16 bytes a line.
function(cpp_literal text out)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(................................)" "\\1\n" lines "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${lines}")
  string(REPLACE "\n" "\"\n    \"" escaped "${escaped}")
  string(LENGTH "${text}" length)
  set(${out} "std::string_view{\n    \"${escaped}\",\n    ${length}}" PARENT_SCOPE)
endfunction()

read_text("${TEMPLATE}" page)
read_text("${STYLE}" style)
set(script "")
foreach(path IN LISTS SCRIPTS)
  read_text("${path}" text)
  string(APPEND script "${text}")
endforeach()

# An inline text that could close its own element would end it early in every browser.
string(TOLOWER "${script}" lower_script)
string(TOLOWER "${style}" lower_style)
foreach(bad "</script" "<!--")
  string(FIND "${lower_script}" "${bad}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "The preview scripts must not contain \"${bad}\"")
  endif()
endforeach()
string(FIND "${lower_style}" "</style" found)
if(NOT found EQUAL -1)
  message(FATAL_ERROR "The preview style sheet must not contain \"</style\"")
endif()

# The page's msgids: each once, and none that its catalogue key could not be ("" or a line break).
file(READ "${WORDS}" words_json)
string(JSON word_count LENGTH "${words_json}")
set(word_literals "")
set(known_words "\n")
math(EXPR last_word "${word_count} - 1")
foreach(i RANGE ${last_word})
  string(JSON word GET "${words_json}" ${i})
  string(FIND "${word}" "\n" line_break)
  if(word STREQUAL "" OR NOT line_break EQUAL -1)
    message(FATAL_ERROR "${WORDS}: word ${i} is empty or holds a line break")
  endif()
  string(FIND "${known_words}" "\n${word}\n" seen)
  if(NOT seen EQUAL -1)
    message(FATAL_ERROR "${WORDS}: \"${word}\" is listed twice")
  endif()
  string(APPEND known_words "${word}\n")
  cpp_literal("${word}" literal)
  string(APPEND word_literals "  ${literal},\n")
endforeach()

csp_hash("${script}" script_hash)
csp_hash("${style}" style_hash)
foreach(marker STYLE SCRIPT SCRIPT_HASH STYLE_HASH LANG WORDS_JSON DOCUMENT_JSON PICTURES_JSON
    SONG_JSON)
  string(FIND "${page}" "@${marker}@" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${TEMPLATE} lacks @${marker}@")
  endif()
endforeach()
string(REPLACE "@SCRIPT_HASH@" "${script_hash}" page "${page}")
string(REPLACE "@STYLE_HASH@" "${style_hash}" page "${page}")

# Walks the template from marker to marker. The style and the scripts go in as fixed text, so
# that markers inside them are left alone; @{MSGID}@ is a word of the page, which must be listed.
set(pieces "")
set(text "")
function(flush_text)
  if(NOT text STREQUAL "")
    cpp_literal("${text}" literal)
    set(pieces "${pieces}    {PagePieceKind::kText, ${literal}},\n" PARENT_SCOPE)
  endif()
  set(text "" PARENT_SCOPE)
endfunction()
set(marker_pattern "@([A-Z_]+|{[^{}@\n]+})@")
while(TRUE)
  string(REGEX MATCH "${marker_pattern}" marker "${page}")
  if(marker STREQUAL "")
    string(APPEND text "${page}")
    break()
  endif()
  string(FIND "${page}" "${marker}" at)
  string(SUBSTRING "${page}" 0 ${at} before)
  string(APPEND text "${before}")
  string(LENGTH "${marker}" marker_length)
  math(EXPR after_at "${at} + ${marker_length}")
  string(SUBSTRING "${page}" ${after_at} -1 page)
  math(EXPR name_length "${marker_length} - 2")
  string(SUBSTRING "${marker}" 1 ${name_length} name)
  if(name STREQUAL "STYLE")
    string(APPEND text "${style}")
  elseif(name STREQUAL "SCRIPT")
    string(APPEND text "${script}")
  elseif(name MATCHES "^{(.*)}$")
    set(word "${CMAKE_MATCH_1}")
    string(FIND "${known_words}" "\n${word}\n" listed)
    if(listed EQUAL -1)
      message(FATAL_ERROR "${TEMPLATE}: the word \"${word}\" is not in ${WORDS}")
    endif()
    flush_text()
    cpp_literal("${word}" literal)
    string(APPEND pieces "    {PagePieceKind::kWord, ${literal}},\n")
  else()
    set(kinds LANG kLanguage WORDS_JSON kWordTable DOCUMENT_JSON kDocument PICTURES_JSON kPictures
      SONG_JSON kSong)
    list(FIND kinds "${name}" kind_at)
    if(kind_at EQUAL -1)
      message(FATAL_ERROR "${TEMPLATE}: unknown marker ${marker}")
    endif()
    math(EXPR kind_at "${kind_at} + 1")
    list(GET kinds ${kind_at} kind)
    flush_text()
    string(APPEND pieces "    {PagePieceKind::${kind}, {}},\n")
  endif()
endwhile()
flush_text()

file(WRITE "${OUTPUT}.tmp" "// Generated by preview/embed_page.cmake from the preview's template, style sheet, scripts and
// words.
#include \"preview/page_parts.h\"

namespace {

constexpr PagePiece kPieces[] = {
${pieces}};

constexpr std::string_view kWords[] = {
${word_literals}};

}  // namespace

std::span<const PagePiece> PreviewPagePieces() { return kPieces; }

std::span<const std::string_view> PreviewPageWords() { return kWords; }
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
