/*
 * Sorts normalised layer words by script: each UTF-8 character is decoded in turn, the first kanji
 * or hiragana settles Japanese at once, and katakana only counts when neither turns up. SetScript
 * folds several names together, where one Japanese name outranks any number of katakana ones.
 */
#include "import/name_script.h"

#include "base/utf8.h"

namespace {

bool IsKatakana(char32_t c) { return c >= 0x30A0 && c <= 0x30FF; }

bool IsKanjiOrHiragana(char32_t c) {
  return (c >= 0x3040 && c <= 0x309F) ||  // hiragana
         (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
         c == 0x3005;                     // 々
}

}  // namespace

NameScript ScriptOfWords(std::string_view words) {
  bool katakana = false;
  // The loop header never advances i; DecodeUtf8 is left to move it past each character.
  for (size_t i = 0; i < words.size();) {
    char32_t c = 0;
    if (!DecodeUtf8(words, i, c)) continue;
    if (IsKanjiOrHiragana(c)) return NameScript::kJapanese;
    katakana = katakana || IsKatakana(c);
  }
  return katakana ? NameScript::kKatakana : NameScript::kLatin;
}

void SetScript::Add(std::string_view words) {
  switch (ScriptOfWords(words)) {
    case NameScript::kJapanese:
      japanese_ = true;
      break;
    case NameScript::kKatakana:
      katakana_ = true;
      break;
    case NameScript::kLatin:
      break;
  }
}

NameScript SetScript::script() const {
  if (japanese_) return NameScript::kJapanese;
  return katakana_ ? NameScript::kKatakana : NameScript::kLatin;
}
