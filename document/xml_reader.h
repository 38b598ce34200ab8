#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A minimal XML reader: elements, attributes and the text inside elements. Comments, processing
// instructions and a document type declaration (without entity definitions) are skipped.

struct XmlStartTag {
  std::string_view name;
  size_t line = 0;  // where the tag starts, from 1
  // Values with the five predefined entities and character references decoded, and literal tabs
  // and line breaks turned into spaces, as every XML parser reads an attribute.
  std::vector<std::pair<std::string, std::string>> attributes;

  // The value of the attribute, or nullptr when the tag has none of that name.
  const std::string* Find(std::string_view attribute_name) const;
};

// Where a document stops being well-formed, and why.
struct XmlFault {
  size_t line = 0;  // from 1; 0 when the document is well-formed
  size_t column = 0;
  std::string reason;

  bool empty() const { return reason.empty(); }
  // "line 3, column 7: reason", or an empty text.
  std::string Text() const;
};

// What a reader does with each piece of a document; a piece without its handler is skipped.
struct XmlHandlers {
  std::function<void(const XmlStartTag&)> start_tag;
  // After an element's content; right after the start tag for an empty element.
  std::function<void(std::string_view name)> end_tag;
  // Character data and CDATA sections inside the root element, with references decoded and line
  // breaks made "\n", in document order; one element's text may come in several pieces. Text is
  // checked for bad references only when it is read.
  std::function<void(std::string_view text)> text;
};

// Calls the handlers for the document's pieces in order. Returns an empty fault when the whole
// document is well-formed as far as this reader checks, else where it is not; the calls made up
// to there stand.
XmlFault ReadXml(std::string_view text, const XmlHandlers& handlers);

// Calls on_start_tag for every element in document order. Returns an empty text when the whole
// document is well-formed as far as this reader checks (names, quotes, entities, nesting, one
// root), else the reason with its line and column; the calls made up to there stand.
std::string ReadXmlStartTags(std::string_view text,
                             const std::function<void(const XmlStartTag&)>& on_start_tag);
