#include "base/shown_text.h"

#include "base/utf8.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendEscape(std::string& out, char32_t cp, bool as_byte) {
  if (as_byte) {
    out += "\\x";
    out += kHex[(cp >> 4) & 0xF];
    out += kHex[cp & 0xF];
    return;
  }
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(cp >> shift) & 0xF];
}

// Characters that act instead of being shown, or show nothing: controls, line and paragraph
// separators, the bidirectional marks, embeddings, overrides and isolates, and the zero-width
// characters and the byte-order mark, which would hide a difference between two names.
bool ActsOnText(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || (cp >= 0x200B && cp <= 0x200F) ||
         cp == 0x2028 || cp == 0x2029 || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x2064) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

}  // namespace

std::string ShownName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  size_t i = 0;
  while (i < name.size()) {
    const size_t start = i;
    char32_t cp = 0;
    if (!DecodeUtf8Fast(name, i, cp)) {
      AppendEscape(out, static_cast<unsigned char>(name[start]), true);
    } else if (ActsOnText(cp)) {
      AppendEscape(out, cp, cp < 0x80);
    } else {
      out.append(name.substr(start, i - start));
    }
  }
  return out;
}
