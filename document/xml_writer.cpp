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

// Whether any of the eight bytes at block needs a reference: eight lookups and one test, so
// that the common value without any reference costs about one step per eight bytes.
bool AnyNeedsReference(const unsigned char* block, const bool* escapes) {
  return escapes[block[0]] | escapes[block[1]] | escapes[block[2]] | escapes[block[3]] |
         escapes[block[4]] | escapes[block[5]] | escapes[block[6]] | escapes[block[7]];
}

// How many bytes at the start of text need no reference.
size_t CleanLength(std::string_view text, const bool* escapes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i + 8 <= text.size() && !AnyNeedsReference(bytes + i, escapes)) i += 8;
  while (i < text.size() && !escapes[bytes[i]]) ++i;
  return i;
}

// The same, copying those bytes to out as it goes; out must have room for all of text.
size_t CopyClean(std::string_view text, char* out, const bool* escapes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::memcpy(out + i, bytes + i, 8);
    if (AnyNeedsReference(bytes + i, escapes)) break;
  }
  for (; i < text.size() && !escapes[bytes[i]]; ++i) out[i] = static_cast<char>(bytes[i]);
  return i;
}

}  // namespace

XmlWriter::XmlWriter(const ByteSink& sink)
    : sink_(sink), buffer_(std::make_unique_for_overwrite<char[]>(kChunkSize)) {}

void XmlWriter::StartElement(std::string_view name) {
  CloseStartTag();
  Put('<');
  Put(name);
  open_.push_back(name);
  start_tag_open_ = true;
}

void XmlWriter::Attribute(std::string_view name, std::string_view value) {
  // Attributes are most of what a document is made of. One that fits in the buffer goes straight
  // in, its value checked as it is copied; the first byte that needs a reference sends the rest
  // of the value the general way.
  const size_t whole = name.size() + value.size() + 4;  // ' name="value"'
  if (whole > kChunkSize - used_) {
    Put(' ');
    Put(name);
    Put("=\"");
    Escaped(value, true);
    Put('"');
    return;
  }
  char* out = buffer_.get() + used_;
  out[0] = ' ';
  Copy(out + 1, name);
  out[name.size() + 1] = '=';
  out[name.size() + 2] = '"';
  char* value_out = out + name.size() + 3;
  const size_t clean = CopyClean(value, value_out, kEscapes.attribute_escapes);
  if (clean == value.size()) {
    value_out[clean] = '"';
    used_ += whole;
    return;
  }
  used_ += name.size() + 3 + clean;
  Escaped(value.substr(clean), true);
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
  for (;;) {
    const size_t clean = CleanLength(text, escapes);
    Put(text.substr(0, clean));
    if (clean == text.size()) return;
    Put(table[static_cast<unsigned char>(text[clean])]);
    text.remove_prefix(clean + 1);
  }
}

void XmlWriter::PutLarge(std::string_view bytes) {
  Flush();
  // A piece larger than the buffer goes to the sink as it is.
  if (bytes.size() > kChunkSize) {
    if (!stopped_ && !sink_(bytes)) stopped_ = true;
    return;
  }
  std::memcpy(buffer_.get(), bytes.data(), bytes.size());
  used_ = bytes.size();
}

void XmlWriter::Flush() {
  // A sink that stopped gets nothing more; the rest of the document is dropped, not kept.
  if (used_ > 0 && !stopped_ && !sink_(std::string_view(buffer_.get(), used_))) stopped_ = true;
  used_ = 0;
}
