#include "document/xml_document.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr uint32_t kNone = UINT32_MAX;

// Where a text lies in a TextPool.
struct TextRef {
  uint32_t offset = 0;
  uint32_t size = 0;
};

// Holds texts in blocks that never move, so that views of them stay valid. Short texts are
// packed into shared blocks; a long one gets a string of its own.
class TextPool {
 public:
  TextRef Add(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > UINT32_MAX) throw std::length_error("XML text too long");
    if (text.size() > kLongText) {
      long_texts_.emplace_back(text);
      return {kLongBit | CheckedIndex(long_texts_.size() - 1), static_cast<uint32_t>(text.size())};
    }
    if (blocks_.empty() || kBlockSize - used_ < text.size()) {
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
      used_ = 0;
    }
    const uint32_t block = CheckedIndex(blocks_.size() - 1);
    if (block >= (kLongBit >> kBlockBits)) throw std::length_error("XML document too large");
    std::memcpy(blocks_.back().get() + used_, text.data(), text.size());
    const TextRef ref{block << kBlockBits | static_cast<uint32_t>(used_),
                      static_cast<uint32_t>(text.size())};
    used_ += text.size();
    return ref;
  }

  std::string_view Get(TextRef ref) const {
    if (ref.size == 0) return {};
    if (ref.offset & kLongBit) return long_texts_[ref.offset & ~kLongBit];
    return {blocks_[ref.offset >> kBlockBits].get() + (ref.offset & (kBlockSize - 1)), ref.size};
  }

 private:
  static constexpr uint32_t kBlockBits = 16;
  static constexpr size_t kBlockSize = size_t{1} << kBlockBits;
  static constexpr size_t kLongText = kBlockSize / 16;
  static constexpr uint32_t kLongBit = 1u << 31;

  static uint32_t CheckedIndex(size_t index) {
    if (index >= kLongBit) throw std::length_error("XML document too large");
    return static_cast<uint32_t>(index);
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;
  std::deque<std::string> long_texts_;
};

}  // namespace

// Elements and attributes are records in two tables, linked by index: an element's children and
// its attributes are singly linked lists with a pointer to the last entry for appending.
struct XmlTree {
  struct Node {
    uint32_t name;
    TextRef text;
    uint32_t first_child = kNone;
    uint32_t last_child = kNone;
    uint32_t next_sibling = kNone;
    uint32_t first_attribute = kNone;
    uint32_t last_attribute = kNone;
  };
  struct Attribute {
    uint32_t name;
    TextRef value;
    uint32_t next = kNone;
  };

  std::deque<Node> nodes;
  std::deque<Attribute> attributes;
  TextPool texts;
  // Element and attribute names are few and repeat, so each is stored once.
  std::deque<std::string> names;
  std::unordered_map<std::string_view, uint32_t> name_ids;

  uint32_t NameId(std::string_view name) {
    if (const auto it = name_ids.find(name); it != name_ids.end()) return it->second;
    const auto id = static_cast<uint32_t>(names.size());
    name_ids.emplace(names.emplace_back(name), id);
    return id;
  }

  // The attribute of the node with that name, or kNone. Without a stored name of that spelling
  // no attribute can have it, and no name is stored just for asking.
  uint32_t FindAttribute(uint32_t node, std::string_view name) const {
    const auto it = name_ids.find(name);
    if (it == name_ids.end()) return kNone;
    for (uint32_t a = nodes[node].first_attribute; a != kNone; a = attributes[a].next) {
      if (attributes[a].name == it->second) return a;
    }
    return kNone;
  }

  uint32_t NewNode(std::string_view name) {
    if (nodes.size() >= kNone) throw std::length_error("XML document too large");
    nodes.push_back({NameId(name), {}});
    return static_cast<uint32_t>(nodes.size() - 1);
  }
};

std::string_view XmlElement::name() const { return tree_->names[tree_->nodes[index_].name]; }

void XmlElement::SetAttribute(std::string_view name, std::string_view value) {
  if (const uint32_t found = tree_->FindAttribute(index_, name); found != kNone) {
    tree_->attributes[found].value = tree_->texts.Add(value);
    return;
  }
  if (tree_->attributes.size() >= kNone) throw std::length_error("XML document too large");
  tree_->attributes.push_back({tree_->NameId(name), tree_->texts.Add(value)});
  const auto added = static_cast<uint32_t>(tree_->attributes.size() - 1);
  XmlTree::Node& node = tree_->nodes[index_];
  if (node.last_attribute == kNone) {
    node.first_attribute = added;
  } else {
    tree_->attributes[node.last_attribute].next = added;
  }
  node.last_attribute = added;
}

std::optional<std::string_view> XmlElement::FindAttribute(std::string_view name) const {
  const uint32_t found = tree_->FindAttribute(index_, name);
  if (found == kNone) return std::nullopt;
  return tree_->texts.Get(tree_->attributes[found].value);
}

std::vector<XmlAttribute> XmlElement::attributes() const {
  std::vector<XmlAttribute> list;
  for (uint32_t a = tree_->nodes[index_].first_attribute; a != kNone;
       a = tree_->attributes[a].next) {
    const XmlTree::Attribute& attribute = tree_->attributes[a];
    list.push_back({tree_->names[attribute.name], tree_->texts.Get(attribute.value)});
  }
  return list;
}

void XmlElement::SetText(std::string_view text) {
  XmlTree::Node& node = tree_->nodes[index_];
  // The dropped children stay in the tables, unreachable: texts are set once per element here.
  node.first_child = kNone;
  node.last_child = kNone;
  node.text = tree_->texts.Add(text);
}

std::string_view XmlElement::text() const { return tree_->texts.Get(tree_->nodes[index_].text); }

XmlElement XmlElement::AppendChild(std::string_view name) {
  const uint32_t child = tree_->NewNode(name);
  XmlTree::Node& node = tree_->nodes[index_];
  if (node.last_child == kNone) {
    node.first_child = child;
  } else {
    tree_->nodes[node.last_child].next_sibling = child;
  }
  node.last_child = child;
  return {tree_, child};
}

std::vector<XmlElement> XmlElement::children() const {
  std::vector<XmlElement> list;
  for (uint32_t c = tree_->nodes[index_].first_child; c != kNone;
       c = tree_->nodes[c].next_sibling) {
    list.push_back({tree_, c});
  }
  return list;
}

XmlDocument::XmlDocument(std::string_view root_name) : tree_(std::make_unique<XmlTree>()) {
  tree_->NewNode(root_name);
}

XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlElement XmlDocument::root() { return {tree_.get(), 0}; }

namespace {

// The reference that stands for a character: in text for & < > and carriage return, which a reader
// would otherwise turn into a line feed (and CR LF into one) when it normalises line ends; in
// attribute values also for " and for tab and line feed, which a reader would otherwise turn into
// spaces when it normalises the value. Empty for a character written as it is.
struct EscapeTable {
  std::string_view in_text[256];
  std::string_view in_attribute[256];

  constexpr EscapeTable() {
    for (const auto& [c, reference] : {std::pair{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}}) {
      in_text[static_cast<unsigned char>(c)] = reference;
      in_attribute[static_cast<unsigned char>(c)] = reference;
    }
    in_text[static_cast<unsigned char>('\r')] = "&#13;";
    in_attribute[static_cast<unsigned char>('"')] = "&quot;";
    in_attribute[static_cast<unsigned char>('\t')] = "&#9;";
    in_attribute[static_cast<unsigned char>('\n')] = "&#10;";
    in_attribute[static_cast<unsigned char>('\r')] = "&#13;";
  }
};
constexpr EscapeTable kEscapes;

std::string_view EscapeFor(char c, bool in_attribute) {
  const auto index = static_cast<unsigned char>(c);
  return in_attribute ? kEscapes.in_attribute[index] : kEscapes.in_text[index];
}

// Counts what a Writer will write, so that the output is allocated once at its final size.
struct Counter {
  size_t size = 0;

  void Raw(std::string_view text) { size += text.size(); }
  void Escaped(std::string_view text, bool in_attribute) {
    size += text.size();
    for (const char c : text) {
      const std::string_view reference = EscapeFor(c, in_attribute);
      if (!reference.empty()) size += reference.size() - 1;
    }
  }
};

// Appends to an output that has room for what the Counter counted; copies the runs between
// escapes whole.
struct Writer {
  std::string& out;

  void Raw(std::string_view text) { out.append(text); }
  void Escaped(std::string_view text, bool in_attribute) {
    size_t run_start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      const std::string_view reference = EscapeFor(text[i], in_attribute);
      if (reference.empty()) continue;
      out.append(text, run_start, i - run_start);
      out.append(reference);
      run_start = i + 1;
    }
    out.append(text, run_start);
  }
};

// Collects the output in a buffer of fixed size and hands each full buffer on.
class ChunkWriter {
 public:
  explicit ChunkWriter(const std::function<bool(std::string_view)>& sink) : sink_(sink) {
    buffer_.reserve(kChunkSize);
  }

  void Raw(std::string_view text) {
    if (stopped_) return;
    buffer_.append(text);
    if (buffer_.size() >= kChunkSize) Flush();
  }
  void Escaped(std::string_view text, bool in_attribute) {
    if (stopped_) return;
    Writer{buffer_}.Escaped(text, in_attribute);
    if (buffer_.size() >= kChunkSize) Flush();
  }
  // Hands on what is left; false when the sink stopped taking.
  bool Finish() {
    if (!buffer_.empty()) Flush();
    return !stopped_;
  }

 private:
  static constexpr size_t kChunkSize = size_t{256} * 1024;

  void Flush() {
    if (!stopped_ && !sink_(buffer_)) stopped_ = true;
    buffer_.clear();
  }

  const std::function<bool(std::string_view)>& sink_;
  std::string buffer_;
  bool stopped_ = false;
};

template <typename Sink>
void StartTag(const XmlTree& tree, uint32_t index, Sink& sink) {
  const XmlTree::Node& node = tree.nodes[index];
  sink.Raw("<");
  sink.Raw(tree.names[node.name]);
  for (uint32_t a = node.first_attribute; a != kNone; a = tree.attributes[a].next) {
    const XmlTree::Attribute& attribute = tree.attributes[a];
    sink.Raw(" ");
    sink.Raw(tree.names[attribute.name]);
    sink.Raw("=\"");
    sink.Escaped(tree.texts.Get(attribute.value), true);
    sink.Raw("\"");
  }
  if (node.text.size == 0 && node.first_child == kNone) {
    sink.Raw("/>");
    return;
  }
  sink.Raw(">");
  sink.Escaped(tree.texts.Get(node.text), false);
}

template <typename Sink>
void EndTag(const XmlTree& tree, uint32_t index, Sink& sink) {
  const XmlTree::Node& node = tree.nodes[index];
  if (node.text.size == 0 && node.first_child == kNone) return;
  sink.Raw("</");
  sink.Raw(tree.names[node.name]);
  sink.Raw(">");
}

// Walks the element and its descendants in document order with a stack of its own, so that any
// depth of nesting can be written.
template <typename Sink>
void Walk(const XmlTree& tree, uint32_t top, Sink& sink) {
  std::vector<uint32_t> open;  // the elements whose end tag is still to come
  uint32_t next = top;
  while (true) {
    if (next != kNone) {
      StartTag(tree, next, sink);
      open.push_back(next);
      next = tree.nodes[next].first_child;
      continue;
    }
    const uint32_t done = open.back();
    open.pop_back();
    EndTag(tree, done, sink);
    if (open.empty()) return;
    next = tree.nodes[done].next_sibling;
  }
}

}  // namespace

void AppendXml(std::string& out, const XmlElement& element) {
  Counter counter;
  Walk(*element.tree_, element.index_, counter);
  // Grows geometrically when called again and again on one output, exactly when it is fresh.
  if (const size_t needed = out.size() + counter.size; needed > out.capacity()) {
    out.reserve(std::max(needed, out.empty() ? size_t{0} : 2 * out.capacity()));
  }
  Writer writer{out};
  Walk(*element.tree_, element.index_, writer);
}

std::string XmlDocument::Serialize() const {
  std::string out;
  AppendXml(out, XmlElement(tree_.get(), 0));
  return out;
}

bool XmlDocument::WriteTo(const std::function<bool(std::string_view)>& sink) const {
  ChunkWriter writer(sink);
  Walk(*tree_, 0, writer);
  return writer.Finish();
}
