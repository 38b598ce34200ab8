/*
 * Renders the preview template once per language into four fixed strings, cut where the page
 * writer inserts the document, the pictures and the song. Render walks PreviewPagePieces in order,
 * appending fixed text, the lang code, HTML-escaped translated words and a JSON table of
 * translated words to the current part. Each data piece only moves the output on to the next part.
 * GetPreviewPageParts keeps both renderings in statics and returns views into them.
 */
#include "preview/page_parts.h"

#include <string>

#include "messages/translate.h"
#include "preview/page_text.h"

namespace {

// A word in the template stands in text or in an attribute value: the characters that could
// start markup or end the value are written as references.
void AppendHtmlText(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

struct RenderedParts {
  std::string head;
  std::string between;
  std::string after_pictures;
  std::string tail;
};

RenderedParts Render(Language language) {
  RenderedParts parts;
  // For the pieces Text "A", Document, Text "B", the text lands as head "A" and between "B".
  std::string* out = &parts.head;
  for (const PagePiece& piece : PreviewPagePieces()) {
    switch (piece.kind) {
      case PagePieceKind::kText:
        out->append(piece.text);
        break;
      case PagePieceKind::kLanguage:
        out->append(PageLanguageCode(language));
        break;
      case PagePieceKind::kWord:
        AppendHtmlText(*out, Translate(language, piece.text));
        break;
      case PagePieceKind::kWordTable: {
        char separator = '{';
        for (const std::string_view msgid : PreviewPageWords()) {
          *out += separator;
          separator = ',';
          AppendJsonString(*out, msgid);
          *out += ':';
          AppendJsonString(*out, Translate(language, msgid));
        }
        *out += '}';
        break;
      }
      case PagePieceKind::kDocument:
        out = &parts.between;
        break;
      case PagePieceKind::kPictures:
        out = &parts.after_pictures;
        break;
      case PagePieceKind::kSong:
        out = &parts.tail;
        break;
    }
  }
  return parts;
}

}  // namespace

std::string_view PageLanguageCode(Language language) {
  return language == Language::kJapanese ? "ja" : "en";
}

PreviewPageParts GetPreviewPageParts(Language language) {
  // Both statics are built on the first call, whatever language it asks for, and they live until
  // the program ends, so the returned views stay valid.
  static const RenderedParts japanese = Render(Language::kJapanese);
  static const RenderedParts english = Render(Language::kEnglish);
  const RenderedParts& parts = language == Language::kJapanese ? japanese : english;
  return {parts.head, parts.between, parts.after_pictures, parts.tail};
}
