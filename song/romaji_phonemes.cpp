#include "song/romaji_phonemes.h"

#include <iterator>

// Japanese singing labels in romaji against the X-SAMPA symbols the document attaches mouths to.
// Devoiced vowels (capitals) shape the mouth as their voiced ones; "v" is sung as "b".
// clang-format off
const RomajiPhoneme kRomajiPhonemes[] = {
    {"a",  "a"},   {"i",  "i"},   {"u",  "M"},   {"e",  "e"},   {"o",  "o"},
    {"A",  "a"},   {"I",  "i"},   {"U",  "M"},   {"E",  "e"},   {"O",  "o"},
    {"N",  "N\\"},
    {"k",  "k"},   {"ky", "k'"},  {"g",  "g"},   {"gy", "g'"},
    {"s",  "s"},   {"sh", "S"},   {"z",  "z"},   {"j",  "dZ"},
    {"t",  "t"},   {"ch", "tS"},  {"ts", "ts"},  {"ty", "t'"},
    {"d",  "d"},   {"dy", "d'"},
    {"n",  "n"},   {"ny", "J"},
    {"h",  "h"},   {"hy", "C"},   {"f",  "p\\"},
    {"b",  "b"},   {"by", "b'"},  {"p",  "p"},   {"py", "p'"},
    {"m",  "m"},   {"my", "m'"},
    {"y",  "j"},   {"r",  "4"},   {"ry", "4'"},  {"w",  "w"},   {"v",  "b"},
    {"cl", "-"},   {"pau", "-"},  {"sil", "-"},  {"br", "-"},
};
// clang-format on
const size_t kRomajiPhonemeCount = std::size(kRomajiPhonemes);

std::optional<std::string_view> SymbolOfRomaji(std::string_view romaji) {
  for (size_t i = 0; i < kRomajiPhonemeCount; ++i) {
    if (kRomajiPhonemes[i].romaji == romaji) return kRomajiPhonemes[i].symbol;
  }
  return std::nullopt;
}
