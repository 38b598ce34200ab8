#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/xml_reader.h"

// An XML document read whole into elements, for readers that look around a score's notes.
struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // the element's own character data, without its children's
  std::vector<XmlElement> children;
  size_t line = 0;

  // The first child of that name, or nullptr.
  const XmlElement* Child(std::string_view child_name) const;
  // The attribute's value, or an empty text.
  std::string_view Attribute(std::string_view attribute_name) const;
};

// The root element, or the fault that makes the text no XML. Elements nested deeper than
// max_depth are left out (with their text), so that no nesting costs more than its length.
XmlFault ReadXmlTree(std::string_view text, XmlElement& root, size_t max_depth);
