#include "song/score.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

#include "song/kana_phonemes.h"
#include "song/romaji_phonemes.h"

namespace {

bool IsRest(std::string_view lyric) {
  return lyric == "R" || lyric == "r" || lyric == "息" || lyric == "br";
}

bool Continues(std::string_view lyric) { return lyric.empty() || lyric == "ー" || lyric == "-"; }

// A lyric in romaji, as some singers' scores write it ("ka", "shi", "n"): its symbols, or nothing
// for a lyric that is not one romaji syllable.
std::optional<std::vector<std::string>> SymbolsOfRomaji(std::string_view lyric) {
  if (lyric == "n" || lyric == "N") return std::vector<std::string>{"N\\"};
  if (lyric.empty() || lyric.size() > 4) return std::nullopt;
  const std::string_view vowel = lyric.substr(lyric.size() - 1);
  const std::string_view consonant = lyric.substr(0, lyric.size() - 1);
  if (vowel.find_first_of("aiueo") != 0) return std::nullopt;
  const auto vowel_symbol = SymbolOfRomaji(vowel);
  std::vector<std::string> symbols;
  if (!consonant.empty()) {
    const auto consonant_symbol = SymbolOfRomaji(consonant);
    if (!consonant_symbol || consonant.find_first_of("aiueoAIUEO") != std::string_view::npos ||
        *consonant_symbol == kSilenceSymbol) {
      return std::nullopt;
    }
    symbols.emplace_back(*consonant_symbol);
  }
  symbols.emplace_back(*vowel_symbol);
  return symbols;
}

}  // namespace

SongReading SingScore(const std::vector<ScoreNote>& notes) {
  SongReading reading;
  std::vector<TimedPhoneme>& out = reading.phonemes;
  std::vector<std::string> unknown;  // in the order first sung
  std::set<std::string> seen;        // the same, to look them up: a score may hold many
  std::string last_vowel;
  // Where the time before the current note began: the previous note's start, or the start of
  // the rest between them.
  double before_start = 0;
  double previous_end = 0;
  for (const ScoreNote& note : notes) {
    // A note that starts before the previous one ends (a reader's overlap) starts at its end.
    const double note_start = std::max(note.start, previous_end);
    if (note.end <= note_start) continue;
    before_start = note_start > previous_end ? previous_end : before_start;
    const double earliest = std::max((before_start + note_start) / 2, 0.0);
    before_start = note_start;
    previous_end = note.end;
    if (IsRest(note.lyric)) {
      last_vowel.clear();
      continue;
    }
    if (Continues(note.lyric)) {
      // The vowel sung before goes on; after a rest there is none, and the note is silent.
      if (!last_vowel.empty()) {
        out.push_back({note_start, note.end, last_vowel, last_vowel});
      }
      continue;
    }
    KanaReading kana = SymbolsOfKana(note.lyric, last_vowel);
    if (!kana.unknown.empty()) {
      if (auto romaji = SymbolsOfRomaji(note.lyric)) {
        kana = {std::move(*romaji), {}};
      }
    }
    if (!kana.unknown.empty() || kana.symbols.empty()) {
      if (seen.insert(note.lyric).second) {
        unknown.push_back(note.lyric);
      }
      const std::string silence(kSilenceSymbol);
      out.push_back({note_start, note.end, silence, silence});
      reading.lyrics.push_back({note_start, note.end, note.lyric});
      last_vowel.clear();
      continue;
    }
    // Consonants before the first nucleus come early; the rest share the note.
    size_t first_nucleus = 0;
    while (first_nucleus < kana.symbols.size() && !IsNucleus(kana.symbols[first_nucleus]) &&
           kana.symbols[first_nucleus] != kSilenceSymbol) {
      ++first_nucleus;
    }
    if (first_nucleus == kana.symbols.size()) first_nucleus = 0;
    double lyric_start = note_start;
    if (first_nucleus > 0) {
      const double consonant_start = std::max(note_start - kConsonantLead, earliest);
      // The vowel before ends where the consonant starts.
      while (!out.empty() && out.back().start >= consonant_start &&
             out.back().end > consonant_start) {
        out.pop_back();
      }
      if (!out.empty() && out.back().end > consonant_start) out.back().end = consonant_start;
      const double each = (note_start - consonant_start) / static_cast<double>(first_nucleus);
      if (each > 0) lyric_start = consonant_start;
      // Each part ends exactly where the next starts: a sum of rounded parts would not.
      for (size_t i = 0; i < first_nucleus && each > 0; ++i) {
        const double start = consonant_start + each * static_cast<double>(i);
        const double end = i + 1 == first_nucleus
                               ? note_start
                               : consonant_start + each * static_cast<double>(i + 1);
        out.push_back({start, end, kana.symbols[i], kana.symbols[i]});
      }
    }
    reading.lyrics.push_back({lyric_start, note.end, note.lyric});
    const size_t sung = kana.symbols.size() - first_nucleus;
    const double each = (note.end - note_start) / static_cast<double>(sung);
    for (size_t i = 0; i < sung; ++i) {
      const std::string& symbol = kana.symbols[first_nucleus + i];
      const double start = note_start + each * static_cast<double>(i);
      const double end = i + 1 == sung ? note.end : note_start + each * static_cast<double>(i + 1);
      out.push_back({start, end, symbol, symbol});
      if (IsNucleus(symbol)) last_vowel = symbol;
    }
  }
  if (!unknown.empty()) {
    std::string list;
    for (const std::string& lyric : unknown) list += (list.empty() ? "" : " ") + lyric;
    reading.warnings.push_back(
        MadeText("{file}: lyrics without kana, sung as a closed mouth: {lyrics}",
                 {MadeValue("lyrics", list)}));
  }
  return reading;
}
