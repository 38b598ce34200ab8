/*
 * Checks that every romaji row maps to a symbol the document has a mouth for, or to silence, and
 * spot-checks SymbolOfRomaji on known and unknown phonemes.
 */
#include "song/romaji_phonemes.h"

#include <gtest/gtest.h>

#include <string>

#include "document/phoneme_mouth_table.h"

namespace {

// A symbol the document has no mouth for would be written and never shown.
TEST(RomajiPhonemesTest, GivesOnlySymbolsTheDocumentHasMouthsFor) {
  for (size_t i = 0; i < kRomajiPhonemeCount; ++i) {
    const RomajiPhoneme& row = kRomajiPhonemes[i];
    // Silence needs no mouth row; any other symbol must match one in PhonemeMouthTable.
    bool known = row.symbol == kSilenceSymbol;
    for (const PhonemeMouth& mouth : PhonemeMouthTable) known = known || mouth.symbol == row.symbol;
    EXPECT_TRUE(known) << row.romaji << " -> " << row.symbol;
  }
}

TEST(RomajiPhonemesTest, SymbolsOfRomaji) {
  const struct {
    std::string romaji;
    std::string symbol;  // "?" when unknown
  } cases[] = {
      {"u", "M"},   {"N", "N\\"}, {"ky", "k'"}, {"sh", "S"}, {"j", "dZ"}, {"f", "p\\"},
      {"ny", "J"},  {"r", "4"},   {"v", "b"},   {"U", "M"},  {"I", "i"},  {"cl", "-"},
      {"pau", "-"}, {"br", "-"},  {"n", "n"},   {"xx", "?"}, {"K", "?"},  {"", "?"},
  };
  for (const auto& c : cases) {
    // value_or("?") turns a missing symbol into text. "K" misses because lookup tells capitals
    // apart, and the empty phoneme misses too.
    EXPECT_EQ(std::string(SymbolOfRomaji(c.romaji).value_or("?")), c.symbol) << c.romaji;
  }
}

}  // namespace
