#include "document/xml_writer.h"

#include <cstring>
#include <utility>

namespace {

// The reference that stands for a character: in text for & < > and carriage return, which a reader
// would otherwise turn into a line feed (and CR LF into one) when it normalises line ends; in
// attribute values also for " and for tab and line feed, which a reader would otherwise turn into
// spaces when it normalises the value. Empty for a character written as it is.
struct EscapeTable {
  std::string_view in_text[256];
  std::string_view in_attribute[256];
  // Whether a byte has a reference, as one byte each: the scan for escapes reads these.
  bool text_escapes[256] = {};
  bool attribute_escapes[256] = {};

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
    for (int c = 0; c < 256; ++c) {
      text_escapes[c] = !in_text[c].empty();
      attribute_escapes[c] = !in_attribute[c].empty();
    }
  }
};
constexpr EscapeTable kEscapes;

// Output is handed on in pieces of this size: large enough that the sink is called rarely, small
// enough that a document of any size costs little memory.
constexpr size_t kChunkSize = size_t{64} * 1024;

}  // namespace

XmlWriter::XmlWriter(const ByteSink& sink)
    : sink_(sink), buffer_(std::make_unique<char[]>(kChunkSize)) {}

void XmlWriter::StartElement(std::string_view name) {
  CloseStartTag();
  Put('<');
  Put(name);
  open_.push_back(name);
  start_tag_open_ = true;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
  Put(' ');
  Put(name);
  Put("=\"");
  Escaped(value, true);
  Put('"');
}

void XmlWriter::Text(std::string_view text) {
  if (text.empty()) return;  // an element with empty text keeps its short form
  CloseStartTag();
  Escaped(text, false);
}

void XmlWriter::EndElement() {
  if (start_tag_open_) {
    Put("/>");
    start_tag_open_ = false;
  } else {
    Put("</");
    Put(open_.back());
    Put('>');
  }
  open_.pop_back();
}

bool XmlWriter::Finish() {
  CloseStartTag();
  Flush();
  return !stopped_;
}

void XmlWriter::CloseStartTag() {
  if (!start_tag_open_) return;
  Put('>');
  start_tag_open_ = false;
}

void XmlWriter::Escaped(std::string_view text, bool in_attribute) {
  const auto& table = in_attribute ? kEscapes.in_attribute : kEscapes.in_text;
  const bool* escapes = in_attribute ? kEscapes.attribute_escapes : kEscapes.text_escapes;
  size_t run_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!escapes[c]) continue;
    Put(text.substr(run_start, i - run_start));
    Put(table[c]);
    run_start = i + 1;
  }
  Put(text.substr(run_start));
}

void XmlWriter::Put(std::string_view bytes) {
  if (used_ + bytes.size() > kChunkSize) {
    Flush();
    // A piece larger than the buffer goes to the sink as it is.
    if (bytes.size() > kChunkSize) {
      if (!stopped_ && !sink_(bytes)) stopped_ = true;
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void XmlWriter::Put(char c) {
  if (used_ == kChunkSize) Flush();
  buffer_[used_++] = c;
}

void XmlWriter::Flush() {
  // A sink that stopped gets nothing more; the rest of the document is dropped, not kept.
  if (used_ > 0 && !stopped_ && !sink_(std::string_view(buffer_.get(), used_))) stopped_ = true;
  used_ = 0;
}
