/*
 * Chooses the words that name a slot in a script. They come from the slot's catalogue row and its
 * piece's group words. For katakana, the painters' word rows are also searched.
 */
#include "import/place_words.h"

#include <string>

#include "import/painter_words.h"

namespace {

// The first of the words in the script, or nothing.
std::string_view FirstIn(const SlotWords& words, NameScript script) {
  for (const std::string_view word : words) {
    if (ScriptOfWords(word) == script) return word;
  }
  return {};
}

std::string_view FirstJapanese(const SlotWords& words) {
  for (const std::string_view word : words) {
    // Any non-Latin word counts, so Japanese and katakana share this choice.
    if (ScriptOfWords(word) != NameScript::kLatin) return word;
  }
  return {};
}

const SlotWords& PainterWordsOf(Slot slot) {
  for (const PainterWordRow& row : PainterWordRows()) {
    if (row.slot == slot) return row.words;
  }
  // A slot with no painter row searches an empty list and finds nothing.
  static constexpr SlotWords kNone;
  return kNone;
}

}  // namespace

PartFileName PlaceFileName(Slot slot, NameScript script) {
  const SlotRow& row = RowOf(slot);
  const bool latin = script == NameScript::kLatin;
  const SlotWords& groups = GroupWordsOf(row.piece);
  const std::string_view group = latin ? FirstIn(groups, script) : FirstJapanese(groups);
  const std::string_view state = latin ? FirstIn(row.words, script) : FirstJapanese(row.words);
  return NamedPartFileName(std::string(group) + "_" + std::string(state));
}

std::string_view PlaceWord(Slot slot, NameScript script) {
  const SlotWords& words = RowOf(slot).words;
  if (script == NameScript::kKatakana) {
    // Katakana tries the catalogue's words first, then the painters'. Only when neither has a
    // katakana word does it fall back to the first non-Latin catalogue word.
    for (const SlotWords* list : {&words, &PainterWordsOf(slot)}) {
      const std::string_view word = FirstIn(*list, script);
      if (!word.empty()) return word;
    }
  }
  return script == NameScript::kLatin ? FirstIn(words, script) : FirstJapanese(words);
}
