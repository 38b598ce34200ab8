#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A minimal XML reader for documents of the lip-sync document's shape: elements and attributes,
// with the text between them skipped. Comments, processing instructions, CDATA sections and a
// document type declaration (without entity definitions) are skipped too.

struct XmlStartTag {
  std::string_view name;
  // Values with the five predefined entities and character references decoded, and literal tabs
  // and line breaks turned into spaces, as every XML parser reads an attribute.
  std::vector<std::pair<std::string, std::string>> attributes;

  // The value of the attribute, or nullptr when the tag has none of that name.
  const std::string* Find(std::string_view attribute_name) const;
};

// Calls on_start_tag for every element in document order. Returns an empty text when the whole
// document is well-formed as far as this reader checks (names, quotes, entities, nesting, one
// root), else the reason with its line and column; the calls made up to there stand.
std::string ReadXmlStartTags(std::string_view text,
                             const std::function<void(const XmlStartTag&)>& on_start_tag);
