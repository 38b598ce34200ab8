#include "cli/text_width.h"

#include "base/utf8.h"

namespace {

bool IsWide(char32_t cp) {
  struct Range {
    char32_t first, last;
  };
  // clang-format off
  static constexpr Range kWide[] = {
      {0x1100,  0x115F},   // Hangul Jamo initials
      {0x2E80,  0x303E},   // CJK radicals, ideographic description, CJK symbols and punctuation
      {0x3041,  0x33FF},   // kana, Bopomofo, Hangul compatibility Jamo, CJK compatibility
      {0x3400,  0x4DBF},   // CJK unified ideographs extension A
      {0x4E00,  0x9FFF},   // CJK unified ideographs
      {0xA000,  0xA4CF},   // Yi
      {0xAC00,  0xD7A3},   // Hangul syllables
      {0xF900,  0xFAFF},   // CJK compatibility ideographs
      {0xFE30,  0xFE4F},   // CJK compatibility forms
      {0xFF00,  0xFF60},   // full-width forms
      {0xFFE0,  0xFFE6},   // full-width signs
      {0x20000, 0x3FFFD},  // CJK unified ideographs extensions B and later
  };
  // clang-format on
  for (const Range& range : kWide) {
    if (cp >= range.first && cp <= range.last) return true;
  }
  return false;
}

}  // namespace

size_t DisplayWidth(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size();) {
    char32_t cp;
    width += DecodeUtf8(text, i, cp) && IsWide(cp) ? 2 : 1;
  }
  return width;
}
