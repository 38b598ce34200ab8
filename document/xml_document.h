#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small XML element tree and its writer: elements with attributes, text and child elements,
// nothing else (no declaration, comments or processing instructions).
//
// All texts are UTF-8 and are stored and written byte for byte apart from the escapes below; the
// tree does not check them. Element and attribute names must be XML names (the document writer
// uses fixed ASCII words); values and text must be well-formed UTF-8 made of characters XML 1.0
// can carry, or the written document is not well-formed.
//
// The tree keeps all its elements, attributes and texts in a few large blocks owned by the
// document, so that a document of hundreds of thousands of elements stays small and quick.

struct XmlTree;  // the storage behind a document

struct XmlAttribute {
  std::string_view name;
  std::string_view value;
};

// A handle to one element of a document, cheap to copy. It stays valid, and so do the views it
// hands out, as long as the document lives (also when the document is moved).
class XmlElement {
 public:
  std::string_view name() const;

  // Attributes stand in the order in which their names were first set. Setting a name again
  // replaces its value and keeps its place.
  void SetAttribute(std::string_view name, std::string_view value);
  // The value of the attribute, or nothing when it has not been set.
  std::optional<std::string_view> FindAttribute(std::string_view name) const;
  std::vector<XmlAttribute> attributes() const;

  // The whole content becomes the text: child elements appended before are dropped. Elements
  // appended afterwards follow the text.
  void SetText(std::string_view text);
  std::string_view text() const;

  // Appends a new, empty element as the last child and returns it.
  XmlElement AppendChild(std::string_view name);
  std::vector<XmlElement> children() const;

  bool operator==(const XmlElement&) const = default;

 private:
  friend class XmlDocument;
  friend void AppendXml(std::string& out, const XmlElement& element);
  XmlElement(XmlTree* tree, uint32_t index) : tree_(tree), index_(index) {}

  XmlTree* tree_;
  uint32_t index_;
};

// A document: exactly one root element, created with the document.
class XmlDocument {
 public:
  explicit XmlDocument(std::string_view root_name);
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;

  XmlElement root();

  // The saved form: UTF-8 without byte-order mark and without XML declaration, starting with
  // the root element; no indentation and no whitespace between elements; an element without
  // text and children in the short form <Name/>; no line break at the end.
  std::string Serialize() const;

  // Hands the same bytes to sink in pieces of some hundred kilobytes, for writing a large
  // document without holding all of it. A sink that returns false gets nothing more; WriteTo
  // then returns false.
  bool WriteTo(const std::function<bool(std::string_view)>& sink) const;

 private:
  std::unique_ptr<XmlTree> tree_;
};

// Appends the element and everything in it to out, in the form XmlDocument::Serialize writes.
// Text escapes & < > and writes carriage return as &#13;; attribute values, always quoted with ",
// escape & < > " and write tab, line feed and carriage return as &#9; &#10; &#13;, so that a
// reader gets every text and value back exactly.
void AppendXml(std::string& out, const XmlElement& element);
