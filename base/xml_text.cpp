#include "base/xml_text.h"

#include <algorithm>
#include <cstdio>

#include "base/utf8.h"

bool IsXmlChar(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

namespace {

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

std::optional<std::string> WhyNotDocumentText(std::string_view text) {
  // Printable ASCII, what most names are, is fine as it stands.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) {
    return std::nullopt;
  }
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t cp;
    if (!DecodeUtf8Fast(text, i, cp)) {
      return "the name is not valid UTF-8 (byte 0x" +
             Hex(static_cast<unsigned char>(text[start]), 2) + " at offset " +
             std::to_string(start) + ")";
    }
    if (!IsXmlChar(cp)) {
      return "the name holds the character U+" + Hex(static_cast<unsigned>(cp), 4) +
             ", which an XML document cannot carry";
    }
  }
  return std::nullopt;
}
