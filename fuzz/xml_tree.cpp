/*
 * Parses XML bytes with libxml2 into a plain XmlNode tree and prints such trees for failure
 * reports. ParseXmlTree sets libxml2 up once, reads the bytes without network access, refuses any
 * top-level node that is not an element, and hands the root to Convert. Convert recurses over the
 * children, keeping attributes in document order and joining text. DescribeXmlTree prints one
 * indented line per element with control characters spelled out.
 */
#include "fuzz/xml_tree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <memory>

namespace {

// A null libxml2 string becomes "", so a missing name or value compares as empty.
std::string Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// Deleter for unique_ptr that releases strings and documents through libxml2's own free functions.
struct XmlFree {
  void operator()(xmlChar* text) const { xmlFree(text); }
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// On failure, error holds the first reason and node may be left partly filled. Text and CDATA
// children are joined wherever they fall, so "a<b/>c" gives the text "ac".
bool Convert(const xmlNode* element, XmlNode& node, std::string& error) {
  node.name = Text(element->name);
  if (element->ns || element->nsDef) {
    error = "element " + node.name + " has a namespace";
    return false;
  }
  for (const xmlAttr* attribute = element->properties; attribute; attribute = attribute->next) {
    // The final 1 makes libxml2 substitute entity references, so "&amp;" in a value reads back as
    // "&".
    const std::unique_ptr<xmlChar, XmlFree> value(
        xmlNodeListGetString(element->doc, attribute->children, 1));
    node.attributes.emplace_back(Text(attribute->name), Text(value.get()));
  }
  for (const xmlNode* child = element->children; child; child = child->next) {
    switch (child->type) {
      case XML_ELEMENT_NODE:
        node.children.emplace_back();
        if (!Convert(child, node.children.back(), error)) return false;
        break;
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        node.text += Text(child->content);
        break;
      // Any other node, such as a comment or processing instruction, fails the conversion.
      default:
        error = "element " + node.name + " holds a node of type " + std::to_string(child->type);
        return false;
    }
  }
  return true;
}

void IgnoreMessage(void*, const char*, ...) {}

// Control characters spelled out, so that a report shows a carriage return as one.
std::string Visible(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // For example, byte 0x1B is shown as "\x1B".
      shown += "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

bool ParseXmlTree(std::string_view bytes, XmlNode& root, std::string& error) {
  // Runs once per process. It installs a no-op error handler, and a failed parse is reported
  // through xmlGetLastError instead.
  static const bool quiet = [] {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
    return true;
  }();
  (void)quiet;
  // Clears any earlier error, so the reported message belongs to this parse.
  xmlResetLastError();
  const std::unique_ptr<xmlDoc, XmlFree> doc(xmlReadMemory(
      bytes.data(), static_cast<int>(bytes.size()), "document.lqx", nullptr, XML_PARSE_NONET));
  if (!doc) {
    const xmlError* last = xmlGetLastError();
    error = "not well-formed XML: " + std::string(last && last->message ? last->message : "?");
    return false;
  }
  const xmlNode* element = nullptr;
  // A comment, processing instruction or doctype beside the root is refused.
  for (const xmlNode* child = doc->children; child; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) {
      error = "a node of type " + std::to_string(child->type) + " outside the root";
      return false;
    }
    element = child;
  }
  if (!element) {
    error = "no root element";
    return false;
  }
  // Reset so that a reused root keeps nothing from an earlier parse.
  root = XmlNode{};
  return Convert(element, root, error);
}

std::string DescribeXmlTree(const XmlNode& node, int depth) {
  std::string text(static_cast<size_t>(depth) * 2, ' ');
  text += "<" + node.name;
  for (const auto& [name, value] : node.attributes)
    text += " " + name + "=[" + Visible(value) + "]";
  text += "> text=[" + Visible(node.text) + "]\n";
  for (const XmlNode& child : node.children) text += DescribeXmlTree(child, depth + 1);
  return text;
}
