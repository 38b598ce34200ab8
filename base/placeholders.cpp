/*
 * Scans text for "{" and replaces each complete lowercase placeholder with its matching value,
 * copying all other text, stray braces included, unchanged.
 */
#include "base/placeholders.h"

#include <algorithm>

namespace {

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

size_t PlaceholderLength(std::string_view text) {
  size_t end = 1;
  while (end < text.size() && IsNameCharacter(text[end])) ++end;
  // For "{file}x", end stops at 5 on "}" and the result is 4; "{}", "{File}" and an unclosed
  // "{file" all give 0.
  return end > 1 && end < text.size() && text[end] == '}' ? end - 1 : 0;
}

std::string FillPlaceholders(std::string_view text, std::span<const PlaceholderValue> values) {
  std::string result;
  result.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('{', i);
    if (open == std::string_view::npos) break;
    result.append(text.substr(i, open - i));
    const size_t length = PlaceholderLength(text.substr(open));
    const std::string_view name = text.substr(open + 1, length);
    const auto value = std::find_if(values.begin(), values.end(), [&](const PlaceholderValue& v) {
      return length > 0 && v.name == name;
    });
    if (value == values.end()) {
      result += '{';
      // An unknown or malformed placeholder keeps only its "{" and scanning resumes right after
      // it, so a "{" inside it is still examined.
      i = open + 1;
    } else {
      result.append(value->value);
      i = open + length + 2;
    }
  }
  result.append(text.substr(std::min(i, text.size())));
  return result;
}
