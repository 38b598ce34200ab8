/*
 * Builds an element tree from the event reader's callbacks. open holds the chain of elements being
 * filled; start_tag adds a child to the innermost one, end_tag pops it and text appends to it.
 * depth counts every level, so tags deeper than max_depth change nothing.
 */
#include "song/xml_tree.h"

const XmlElement* XmlElement::Child(std::string_view child_name) const {
  for (const XmlElement& child : children) {
    if (child.name == child_name) return &child;
  }
  return nullptr;
}

std::string_view XmlElement::Attribute(std::string_view attribute_name) const {
  for (const auto& [name, value] : attributes) {
    if (name == attribute_name) return value;
  }
  return {};
}

XmlFault ReadXmlTree(std::string_view text, XmlElement& root, size_t max_depth) {
  root = {};
  // The open elements kept, outermost first; depth counts the left-out ones too.
  std::vector<XmlElement*> open;
  size_t depth = 0;
  XmlHandlers handlers;
  handlers.start_tag = [&](const XmlStartTag& tag) {
    ++depth;
    if (depth > max_depth) return;
    XmlElement* element = &root;
    if (!open.empty()) element = &open.back()->children.emplace_back();
    element->name = std::string(tag.name);
    element->attributes = tag.attributes;
    element->line = tag.line;
    open.push_back(element);
  };
  handlers.end_tag = [&](std::string_view) {
    // The post-decrement tests the closing tag's own depth, so closing a kept element pops it and
    // closing a left-out one does not.
    if (depth-- <= max_depth) open.pop_back();
  };
  handlers.text = [&](std::string_view piece) {
    if (depth <= max_depth && !open.empty()) open.back()->text.append(piece);
  };
  return ReadXml(text, handlers);
}
