#include "document/xml_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "base/utf8.h"
#include "base/xml_text.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Names are read loosely (anything up to a space, "=", "/", ">" or a quote); the document's
// names are plain words, and a browser's parser judges the rest.
bool EndsName(char c) {
  return IsSpace(c) || c == '=' || c == '/' || c == '>' || c == '<' || c == '"' || c == '\'';
}

// What a value's plain run stops at: its quote, markup, a reference, or a white space that the
// value reads as a space.
bool EndsPlainValue(char c, char quote) {
  return c == quote || c == '<' || c == '&' || c == '\t' || c == '\n' || c == '\r';
}

class Reader {
 public:
  Reader(std::string_view text, const XmlHandlers& handlers) : text_(text), handlers_(handlers) {}

  XmlFault Read() {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;  // a byte-order mark
    while (fault_.empty() && at_ < text_.size()) {
      const size_t lt = text_.find('<', at_);
      if (lt == std::string_view::npos) {
        CheckTextOutsideRoot(text_.substr(at_));
        break;
      }
      if (open_.empty() || !handlers_.text) {
        CheckTextOutsideRoot(text_.substr(at_, lt - at_));
      } else {
        ReadText(lt);
      }
      if (!fault_.empty()) break;
      at_ = lt;
      ReadMarkup();
    }
    if (fault_.empty() && !open_.empty()) {
      Fail("<" + std::string(open_.back()) + "> is never closed");
    }
    if (fault_.empty() && !seen_root_) Fail("no root element");
    return fault_;
  }

 private:
  void Fail(const std::string& reason) {
    if (!fault_.empty()) return;
    const size_t end = std::min(at_, text_.size());
    const std::string_view before = text_.substr(0, end);
    const size_t line_start = before.rfind('\n');
    fault_.line = LineAt(end);
    fault_.column = end - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
    fault_.reason = reason;
  }

  // The line of a position, counted on from the last position asked for, so that asking for each
  // tag in order costs the document's length once.
  size_t LineAt(size_t position) {
    if (position < counted_to_) {
      counted_to_ = 0;
      line_ = 1;
    }
    line_ +=
        static_cast<size_t>(std::count(text_.begin() + static_cast<ptrdiff_t>(counted_to_),
                                       text_.begin() + static_cast<ptrdiff_t>(position), '\n'));
    counted_to_ = position;
    return line_;
  }

  // Character data from the current position up to end, decoded and handed on.
  void ReadText(size_t end) {
    std::string decoded;
    while (at_ < end) {
      size_t run = at_;
      while (run < end && text_[run] != '&' && text_[run] != '\r') ++run;
      decoded.append(text_.substr(at_, run - at_));
      at_ = run;
      if (at_ == end) break;
      if (text_[at_] == '&') {
        if (!ReadReference(decoded)) return;
        continue;
      }
      AppendLineBreak(text_, at_, decoded);
    }
    if (!decoded.empty()) handlers_.text(decoded);
  }

  // Reads the line break "\r", "\r\n" or "\n" at at, moving past it, as XML reads every one: "\n".
  static void AppendLineBreak(std::string_view text, size_t& at, std::string& out) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    ++at;
    out += '\n';
  }

  bool StartsWith(std::string_view prefix) const { return text_.substr(at_).starts_with(prefix); }

  // Moves past the first close after the current position; fails when there is none.
  void SkipPast(std::string_view close, const char* what) {
    const size_t end = text_.find(close, at_);
    if (end == std::string_view::npos) {
      Fail(std::string(what) + " is never closed");
      at_ = text_.size();
      return;
    }
    at_ = end + close.size();
  }

  void CheckTextOutsideRoot(std::string_view text) {
    if (!open_.empty()) return;
    if (!std::all_of(text.begin(), text.end(), IsSpace)) Fail("text outside the root element");
  }

  void ReadMarkup() {
    if (StartsWith("<?")) {
      SkipPast("?>", "a processing instruction");
    } else if (StartsWith("<!--")) {
      at_ += 4;
      SkipPast("-->", "a comment");
    } else if (StartsWith("<![CDATA[")) {
      if (open_.empty()) Fail("a CDATA section outside the root element");
      const size_t content = at_ + 9;
      SkipPast("]]>", "a CDATA section");
      if (fault_.empty() && handlers_.text) ReadCdata(text_.substr(content, at_ - 3 - content));
    } else if (StartsWith("<!DOCTYPE")) {
      if (seen_root_) Fail("a document type declaration after the root element");
      // Looks for "[" only up to the declaration's end, so that each declaration costs its own
      // length and no more.
      const size_t gt = text_.find('>', at_);
      const std::string_view declaration =
          text_.substr(at_, gt == std::string_view::npos ? gt : gt - at_);
      if (declaration.find('[') != std::string_view::npos) {
        Fail("a document type declaration with its own definitions");
      } else {
        SkipPast(">", "the document type declaration");
      }
    } else if (StartsWith("</")) {
      ReadEndTag();
    } else {
      ReadStartTag();
    }
  }

  void ReadCdata(std::string_view content) {
    std::string decoded;
    for (size_t i = 0; i < content.size();) {
      const size_t run = std::min(content.find('\r', i), content.size());
      decoded.append(content.substr(i, run - i));
      i = run;
      if (i < content.size()) AppendLineBreak(content, i, decoded);
    }
    if (!decoded.empty()) handlers_.text(decoded);
  }

  std::string_view ReadName() {
    const size_t start = at_;
    while (at_ < text_.size() && !EndsName(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

  void SkipSpace() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
  }

  void ReadEndTag() {
    const size_t start = at_;
    at_ += 2;
    const std::string_view name = ReadName();
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] != '>') return Fail("an end tag without \">\"");
    if (open_.empty() || open_.back() != name) {
      at_ = start;
      return Fail("</" + std::string(name) + "> does not close the open element");
    }
    open_.pop_back();
    ++at_;
    if (handlers_.end_tag) handlers_.end_tag(name);
  }

  void ReadStartTag() {
    const size_t start = at_++;
    XmlStartTag tag;
    tag.name = ReadName();
    tag.line = LineAt(start);
    if (tag.name.empty() || (open_.empty() && seen_root_)) {
      at_ = start;
      return Fail(tag.name.empty() ? "\"<\" that starts no tag" : "a second root element");
    }
    bool empty_element = false;
    // The names seen so far, to find one given twice: a plain scan while a tag has a handful of
    // attributes, a hash set past that, so that a tag edited by hand to hold 200,000 of them is
    // read in linear time.
    constexpr size_t kScanLimit = 16;
    std::unordered_set<std::string> seen_names;
    for (;;) {
      const size_t before_space = at_;
      SkipSpace();
      if (at_ >= text_.size()) return Fail("<" + std::string(tag.name) + "> is cut off");
      if (StartsWith("/>")) {
        at_ += 2;
        empty_element = true;
        break;
      }
      if (text_[at_] == '>') {
        ++at_;
        break;
      }
      if (at_ == before_space) return Fail("attributes must be separated by spaces");
      std::string name(ReadName());
      if (name.empty()) return Fail("an attribute without a name");
      SkipSpace();
      if (at_ >= text_.size() || text_[at_] != '=')
        return Fail("attribute " + name + " has no value");
      ++at_;
      SkipSpace();
      if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) {
        return Fail("the value of " + name + " is not quoted");
      }
      std::string value;
      if (!ReadValue(text_[at_], value)) return;
      if (IsRepeated(tag, seen_names, kScanLimit, name)) {
        return Fail("attribute " + name + " appears twice");
      }
      tag.attributes.emplace_back(std::move(name), std::move(value));
    }
    seen_root_ = true;
    if (handlers_.start_tag) handlers_.start_tag(tag);
    if (!empty_element) {
      open_.push_back(tag.name);
    } else if (handlers_.end_tag) {
      handlers_.end_tag(tag.name);
    }
  }

  // True when tag has an attribute called name already. Past scan_limit attributes the names
  // are kept in seen as well (filled with all of them on the first use).
  static bool IsRepeated(const XmlStartTag& tag, std::unordered_set<std::string>& seen,
                         size_t scan_limit, const std::string& name) {
    if (tag.attributes.size() < scan_limit) return tag.Find(name) != nullptr;
    if (seen.empty()) {
      for (const auto& attribute : tag.attributes) seen.insert(attribute.first);
    }
    return !seen.insert(name).second;
  }

  bool ReadValue(char quote, std::string& value) {
    ++at_;
    while (at_ < text_.size() && text_[at_] != quote) {
      // Plain characters, nearly all of a value, are copied in runs.
      size_t run = at_;
      while (run < text_.size() && !EndsPlainValue(text_[run], quote)) ++run;
      if (run > at_) {
        value.append(text_.substr(at_, run - at_));
        at_ = run;
        continue;
      }
      const char c = text_[at_];
      if (c == '<') {
        Fail("\"<\" inside an attribute value");
        return false;
      }
      if (c == '&') {
        if (!ReadReference(value)) return false;
        continue;
      }
      if (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
      value += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
      ++at_;
    }
    if (at_ >= text_.size()) {
      Fail("an attribute value is never closed");
      return false;
    }
    ++at_;
    return true;
  }

  bool ReadReference(std::string& out) {
    // A reference is short: the semicolon is looked for only as far as the longest one reaches.
    const size_t near = text_.substr(at_, 13).find(';');
    const size_t semicolon = near == std::string_view::npos ? near : at_ + near;
    if (semicolon == std::string_view::npos) {
      Fail("\"&\" that starts no entity");
      return false;
    }
    const std::string_view name = text_.substr(at_ + 1, semicolon - at_ - 1);
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, c] : kEntities) {
      if (name == entity) {
        out += c;
        at_ = semicolon + 1;
        return true;
      }
    }
    if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      char32_t cp = 0;
      bool ok = !digits.empty();
      for (const char d : digits) {
        uint32_t v = 0;
        if (d >= '0' && d <= '9') {
          v = static_cast<uint32_t>(d - '0');
        } else if (hex && d >= 'a' && d <= 'f') {
          v = static_cast<uint32_t>(d - 'a' + 10);
        } else if (hex && d >= 'A' && d <= 'F') {
          v = static_cast<uint32_t>(d - 'A' + 10);
        } else {
          ok = false;
          break;
        }
        cp = cp * (hex ? 16 : 10) + v;
        if (cp > 0x10FFFF) {
          ok = false;
          break;
        }
      }
      if (ok && IsXmlChar(cp)) {
        AppendUtf8(out, cp);
        at_ = semicolon + 1;
        return true;
      }
      Fail("&" + std::string(name) + "; is not a character XML allows");
      return false;
    }
    Fail("unknown entity &" + std::string(name) + ";");
    return false;
  }

  std::string_view text_;
  const XmlHandlers& handlers_;
  size_t at_ = 0;
  std::vector<std::string_view> open_;
  bool seen_root_ = false;
  XmlFault fault_;
  size_t counted_to_ = 0;  // LineAt's last position, and the line there
  size_t line_ = 1;
};

}  // namespace

const std::string* XmlStartTag::Find(std::string_view attribute_name) const {
  for (const auto& [name, value] : attributes) {
    if (name == attribute_name) return &value;
  }
  return nullptr;
}

std::string XmlFault::Text() const {
  if (empty()) return {};
  return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

XmlFault ReadXml(std::string_view text, const XmlHandlers& handlers) {
  return Reader(text, handlers).Read();
}

std::string ReadXmlStartTags(std::string_view text,
                             const std::function<void(const XmlStartTag&)>& on_start_tag) {
  return ReadXml(text, XmlHandlers{on_start_tag, nullptr, nullptr}).Text();
}
