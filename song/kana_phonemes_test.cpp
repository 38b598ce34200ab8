/*
 * Checks that SymbolsOfKana reads a kana sequence the same in hiragana, full-width and half-width
 * katakana, with the longest sequence winning, and where ー, a character outside the table, a
 * voicing mark no kana takes and a byte that is not UTF-8 end up.
 */
#include "song/kana_phonemes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins items with single spaces, so an empty list gives "" and each case can write its expected
// symbols or unknown characters as one string.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " ") + item;
  return text;
}

TEST(KanaPhonemesTest, LongestKanaWinsInEveryWritingOfKana) {
  const struct {
    const char* lyric;
    const char* previous_vowel;
    const char* symbols;
    const char* unknown;
  } cases[] = {
      {"きゃ", "", "k' a", ""},
      {"キャ", "", "k' a", ""},
      {"ｷｬ", "", "k' a", ""},
      {"ガ", "", "g a", ""},
      {"ｶﾞ", "", "g a", ""},
      {"ﾊﾟ", "", "p a", ""},
      {"ｳﾞ", "", "b M", ""},
      {"ふぁ", "", "p\\ a", ""},
      {"ん", "", "N\\", ""},
      {"っ", "", "-", ""},
      {"かー", "", "k a a", ""},
      {"ー", "o", "o", ""},
      {"ー", "", "-", ""},
      {"ｰ", "e", "e", ""},
      {"な愛", "", "n a", "愛"},
      {"ﾅﾞ", "", "n a", "\xEF\xBE\x9E"},
      {"\xff", "", "", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    const KanaReading reading = SymbolsOfKana(c.lyric, c.previous_vowel);
    EXPECT_EQ(Joined(reading.symbols), c.symbols) << c.lyric;
    EXPECT_EQ(Joined(reading.unknown), c.unknown) << c.lyric;
  }
}

}  // namespace
