#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An element as a real XML parser (libxml2) reads it back: name, attributes in document order,
// the text directly inside it and its child elements.
struct XmlNode {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<XmlNode> children;

  bool operator==(const XmlNode&) const = default;
};

// Parses a whole document. Fails, with error set, on anything that is not well-formed, and on
// nodes a configuration document never holds (comments, processing instructions, entity
// references, a document type).
bool ParseXmlTree(std::string_view bytes, XmlNode& root, std::string& error);

// An indented listing of a tree, for the report when two trees differ.
std::string DescribeXmlTree(const XmlNode& node, int depth = 0);
