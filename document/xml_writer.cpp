#include "document/xml_writer.h"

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

XmlWriter::XmlWriter(const ByteSink& sink) : sink_(sink) { buffer_.reserve(kChunkSize * 2); }

void XmlWriter::StartElement(std::string_view name) {
  CloseStartTag();
  buffer_ += '<';
  buffer_ += name;
  open_.push_back(name);
  start_tag_open_ = true;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
  buffer_ += ' ';
  buffer_ += name;
  buffer_ += "=\"";
  Escaped(value, true);
  buffer_ += '"';
}

void XmlWriter::Text(std::string_view text) {
  if (text.empty()) return;  // an element with empty text keeps its short form
  CloseStartTag();
  Escaped(text, false);
  FlushIfFull();
}

void XmlWriter::EndElement() {
  if (start_tag_open_) {
    buffer_ += "/>";
    start_tag_open_ = false;
  } else {
    buffer_ += "</";
    buffer_ += open_.back();
    buffer_ += '>';
  }
  open_.pop_back();
  FlushIfFull();
}

bool XmlWriter::Finish() {
  CloseStartTag();
  if (!stopped_ && !buffer_.empty() && !sink_(buffer_)) stopped_ = true;
  buffer_.clear();
  return !stopped_;
}

void XmlWriter::CloseStartTag() {
  if (!start_tag_open_) return;
  buffer_ += '>';
  start_tag_open_ = false;
}

void XmlWriter::Escaped(std::string_view text, bool in_attribute) {
  const auto& table = in_attribute ? kEscapes.in_attribute : kEscapes.in_text;
  const bool* escapes = in_attribute ? kEscapes.attribute_escapes : kEscapes.text_escapes;
  size_t run_start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!escapes[c]) continue;
    buffer_.append(text, run_start, i - run_start);
    buffer_ += table[c];
    run_start = i + 1;
  }
  buffer_.append(text, run_start);
}

void XmlWriter::FlushIfFull() {
  if (buffer_.size() < kChunkSize) return;
  // A sink that stopped gets nothing more; the rest of the document is dropped, not kept.
  if (!stopped_ && !sink_(buffer_)) stopped_ = true;
  buffer_.clear();
}
