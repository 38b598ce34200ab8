#pragma once

#include <string>
#include <string_view>

// Text from a file made fit for a one-line message: control characters (a layer name may hold a
// line break) become "?".
inline std::string PrintableText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}
