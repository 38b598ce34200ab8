#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// A value for a named placeholder: {"file", "chara/base.png"} fills "{file}".
struct PlaceholderValue {
  std::string_view name;
  std::string_view value;
};

// The length of the placeholder name that starts text at "{" ("{file}" gives 4), or 0 when no
// placeholder starts there: a name is one or more of a-z, 0-9 and "_".
size_t PlaceholderLength(std::string_view text);

// The text with every "{name}" of values replaced by its value; other braces stay as they are.
// Values are not searched again, so a file name holding "{file}" stays as it is.
std::string FillPlaceholders(std::string_view text, std::span<const PlaceholderValue> values);
