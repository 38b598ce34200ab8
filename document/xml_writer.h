#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_sink.h"

// Writes XML in document order straight into a sink: start tag, attributes, text, end tag. Nothing
// of the document is kept but the names of the open elements and one buffer of output, so memory
// does not grow with the document.
//
// The output is UTF-8 without byte-order mark or declaration, with no whitespace between
// elements; an element without text or children is written in the short form <Name/>. Text
// escapes & < > and writes carriage return as &#13;; attribute values, always quoted with ",
// escape & < > " and write tab, line feed and carriage return as &#9; &#10; &#13;, so that a
// reader gets every text and value back exactly. Names are written as they are: they must be XML
// names that outlive the writer (the document uses fixed ASCII words). Texts and values must be
// well-formed UTF-8 of characters XML 1.0 can carry; the writer does not check them.
class XmlWriter {
 public:
  explicit XmlWriter(const ByteSink& sink);
  XmlWriter(const XmlWriter&) = delete;
  XmlWriter& operator=(const XmlWriter&) = delete;
  ~XmlWriter() = default;

  void StartElement(std::string_view name);
  // Only between StartElement and the element's first text or child.
  void Attribute(std::string_view name, std::string_view value);
  void Text(std::string_view text);
  void EndElement();

  // Hands what is buffered to the sink. False when the sink stopped taking at any point.
  bool Finish();

 private:
  void CloseStartTag();
  void Escaped(std::string_view text, bool in_attribute);
  // Appends bytes to the buffer, handing the buffer to the sink whenever it is full. Inline, as
  // a document is written in a million small pieces.
  void Put(std::string_view bytes) {
    if (bytes.size() > kChunkSize - used_) return PutLarge(bytes);
    Copy(buffer_.get() + used_, bytes);
    used_ += bytes.size();
  }
  void Put(char c) {
    if (used_ == kChunkSize) Flush();
    buffer_[used_++] = c;
  }
  void PutLarge(std::string_view bytes);
  // Copies bytes to out. Names and words are mostly shorter than 17 bytes: two fixed-size moves
  // that overlap copy them, where a call to memcpy would cost more than the copy.
  static void Copy(char* out, std::string_view bytes) {
    const char* in = bytes.data();
    const size_t n = bytes.size();
    if (n > 16) {
      std::memcpy(out, in, n);
    } else if (n >= 8) {
      std::memcpy(out, in, 8);
      std::memcpy(out + n - 8, in + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(out, in, 4);
      std::memcpy(out + n - 4, in + n - 4, 4);
    } else if (n > 0) {
      out[0] = in[0];
      out[n / 2] = in[n / 2];
      out[n - 1] = in[n - 1];
    }
  }
  void Flush();

  // Output is handed on in pieces of this size: large enough that the sink is called rarely,
  // small enough that a document of any size costs little memory.
  static constexpr size_t kChunkSize = size_t{64} * 1024;

  const ByteSink& sink_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  std::vector<std::string_view> open_;
  bool start_tag_open_ = false;
  bool stopped_ = false;
};
