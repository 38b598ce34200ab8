#pragma once

#include <span>
#include <string_view>

#include "messages/language.h"

// The preview page's fixed text, built from preview/page_template.html, preview.css, the scripts
// and page_words.json at build time (preview/embed_page.cmake).

// What a piece of the template is: fixed text, or a place the page writer fills.
enum class PagePieceKind {
  kText,       // text: as it stands
  kLanguage,   // the page's language code ("ja", "en")
  kWord,       // text: the msgid of a word of the page, written as HTML text in the language
  kWordTable,  // the page's words as a JSON object, msgid to text in the language
  kDocument,   // the document as a JSON string
  kPictures,   // the pictures as a JSON object
  kSong,       // the song as a JSON object, or null
};

struct PagePiece {
  PagePieceKind kind;
  std::string_view text;
};

// The template's pieces in order.
std::span<const PagePiece> PreviewPagePieces();

// The msgid of every word the page shows (page_words.json): its script's and its template's.
std::span<const std::string_view> PreviewPageWords();

// The page in one language is head, the document as a JSON string, between, the pictures as a
// JSON object, after_pictures, the song as JSON, tail. Made once per language, on first use.
struct PreviewPageParts {
  std::string_view head;
  std::string_view between;
  std::string_view after_pictures;
  std::string_view tail;
};

PreviewPageParts GetPreviewPageParts(Language language);

// The language code of the page's lang attribute.
std::string_view PageLanguageCode(Language language);
