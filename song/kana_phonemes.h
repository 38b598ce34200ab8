#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A kana sequence and the document's symbols it is sung with, separated by spaces; "pau" and
// "cl" are silences (a pause, the stop of っ).
struct KanaPhonemes {
  std::string_view kana;
  std::string_view symbols;
};

// Every kana sequence this program sings, hiragana only (katakana is read as hiragana).
extern const KanaPhonemes kKanaPhonemes[];
extern const size_t kKanaPhonemeCount;

// A lyric read as symbols. Silences are kSilenceSymbol.
struct KanaReading {
  std::vector<std::string> symbols;
  std::vector<std::string> unknown;  // characters the table lacks, in the lyric's order
};

// The symbols of a lyric in hiragana or katakana (full or half width): the longest kana sequence
// of the table wins; "ー" repeats the last vowel (previous_vowel when the lyric starts with it).
KanaReading SymbolsOfKana(std::string_view lyric, std::string_view previous_vowel = {});

// Whether the symbol is a syllable's nucleus: a vowel, or N\ which is a syllable of its own.
bool IsNucleus(std::string_view symbol);
