#pragma once

#include <string>
#include <string_view>

// A layer name with the marks painters put on it taken off, in the form that is compared with the
// program's words.
struct LayerName {
  std::string words;          // normalised and trimmed, marks removed
  bool choice_mark = false;   // a leading "*": one of a set
  bool always_shown = false;  // a leading "!"
};

// The compatibility subset of NFKC that matters for layer names: full-width ASCII to ASCII,
// half-width katakana to full-width (voiced marks composed), the ideographic space to a space, and
// the circled, parenthesised and squared compatibility characters painters type (① ⑴ ㈱ ㍻ ...).
std::string NormalizeNameText(std::string_view utf8);

// NormalizeNameText, then trimmed, then the leading "*" and "!" marks, a trailing ":flipx",
// ":flipy" or ":flipxy", and a copy suffix (" のコピー", " copy", " コピー", with an optional
// number) taken off, and trimmed again.
LayerName ParseLayerName(std::string_view utf8);
