#include "base/xml_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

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

// True when every byte is printable ASCII (0x20 to 0x7E), looked at eight bytes at a time: a
// byte from 0x80 up shows in its top bit; below 0x80, adding 1 sets the top bit of 0x7F alone, and
// subtracting 0x20 borrows into the top bit of a byte below 0x20.
bool IsPrintableAscii(std::string_view text) {
  constexpr uint64_t kEach = 0x0101010101010101U;
  constexpr uint64_t kTops = 0x80 * kEach;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, text.data() + i, 8);
    if ((bytes & kTops) != 0) return false;
    if (((bytes + kEach) | ((bytes - 0x20 * kEach) & ~bytes)) & kTops) return false;
  }
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(),
                     [](char c) { return c >= 0x20 && c < 0x7F; });
}

}  // namespace

std::optional<MadeText> WhyNotDocumentText(std::string_view text) {
  // Printable ASCII, what most names are, is fine as it stands.
  if (IsPrintableAscii(text)) return std::nullopt;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    char32_t cp;
    if (!DecodeUtf8Fast(text, i, cp)) {
      return MadeText("the name is not valid UTF-8 (byte 0x{byte} at offset {offset})",
                      {MadeValue("byte", Hex(static_cast<unsigned char>(text[start]), 2)),
                       MadeValue("offset", std::to_string(start))});
    }
    if (!IsXmlChar(cp)) {
      return MadeText("the name holds the character U+{code}, which an XML document cannot carry",
                      {MadeValue("code", Hex(static_cast<unsigned>(cp), 4))});
    }
  }
  return std::nullopt;
}
